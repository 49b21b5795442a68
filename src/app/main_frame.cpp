#include "app/main_frame.h"

#include <cstdio>

#include "settings/settings.h"
#include "fileops/run_command.h"
#include "listing/file_window.h"
#include "platform/profile/profile.h"

DEFINE_RESPONSE_TABLE(TMainFrame, TMDIFrame)
    EV_MESSAGE(WM_CREATE, WMCreate),
    EV_MESSAGE(WM_ACTIVATE, WMActivate),
    EV_MESSAGE(WM_CAPTUREENDED, WMCaptureEnded),
END_RESPONSE_TABLE;

TMainFrame::TMainFrame(const char* title) : TMDIFrame(title, "COMMANDS") {
    GetPrivateProfileString("RUKAN", "TEMP", "\\windows\\temp", tempDir, sizeof tempDir, SettingsFile);
}

void TMainFrame::GetWindowClass(WNDCLASS& wc) {
    TMDIFrame::GetWindowClass(wc);
    wc.hIcon = LoadIcon(GetApplication() ? GetApplication()->hInstance : nullptr, "ICON_1");
}

void TMainFrame::WMCreate(TMessage& msg) {
    TMDIFrame::WMCreate(msg);
    const int x = GetPrivateProfileInt("RUKAN", "X", 0, SettingsFile);
    const int y = GetPrivateProfileInt("RUKAN", "Y", 0, SettingsFile);
    const int w = GetPrivateProfileInt("RUKAN", "W", 640, SettingsFile);
    const int h = GetPrivateProfileInt("RUKAN", "H", 400, SettingsFile);
    MoveWindow(this, x, y, w, h, FALSE);
    // The status line shows the long host names behind the 8.3 listing;
    // STATUS=0 hides it.
    ShowStatusLine(this, GetPrivateProfileInt("RUKAN", "STATUS", 1, SettingsFile) != 0);
}

// The file windows are not asked: closing the frame closes them all.
bool TMainFrame::CanClose() {
    RECT r;
    GetWindowRect(this, &r);
    char text[16];
    std::snprintf(text, sizeof text, "%d", r.left);
    WritePrivateProfileString("RUKAN", "X", text, SettingsFile);
    std::snprintf(text, sizeof text, "%d", r.top);
    WritePrivateProfileString("RUKAN", "Y", text, SettingsFile);
    std::snprintf(text, sizeof text, "%d", r.right - r.left);
    WritePrivateProfileString("RUKAN", "W", text, SettingsFile);
    std::snprintf(text, sizeof text, "%d", r.bottom - r.top);
    WritePrivateProfileString("RUKAN", "H", text, SettingsFile);
    return true;
}

void TMainFrame::SetupWindow() {
    TMDIFrame::SetupWindow();
    CreateChild();
}

TWindowsObject* TMainFrame::CreateChild() {
    return GetApplication()->MakeWindow(new TFileWindow(this, "ZT"));
}

void TMainFrame::WMActivate(TMessage& msg) {
    if (msg.WParam) CheckCapturedOutput(*this, *this);
    TMDIFrame::WMActivate(msg);
}

void TMainFrame::WMCaptureEnded(TMessage&) {
    if (capturesRunning > 0) --capturesRunning;
    CheckCapturedOutput(*this, *this);
}
