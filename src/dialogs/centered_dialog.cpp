#include "dialogs/centered_dialog.h"

DEFINE_RESPONSE_TABLE(TCenteredDialog, TDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
END_RESPONSE_TABLE;

TCenteredDialog::TCenteredDialog(TWindowsObject* parent, const TResId& resource)
    : TDialog(parent, resource) {}

void CenterOnScreen(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    MoveWindow(window, GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2,
               GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2, width, height, FALSE);
}

void TCenteredDialog::WMInitDialog(TMessage& msg) {
    TDialog::WMInitDialog(msg);
    CenterOnScreen(HWindow);
}
