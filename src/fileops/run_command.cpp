#include "fileops/run_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "settings/settings.h"
#include "dialogs/line_input_dialog.h"
#include "listing/file_window.h"
#include "listing/path_helpers.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"
#include "platform/memory/global_memory.h"
#include "platform/profile/profile.h"
#include "platform/text/sjis.h"
#include "viewer/viewer_window.h"

using sjis::operator""_sj;

namespace {

constexpr int LineBuffer = 80;  // the Run line: 79 characters and NUL

}  // namespace

const char* ExtensionOf(const char* name) {
    const std::size_t dot = sjis::findFirst(name, '.');
    return dot == std::string_view::npos ? "" : name + dot + 1;
}

std::string ExpandCarets(const char* line, const char* name) {
    const std::size_t dot = sjis::findFirst(name, '.');
    const std::string base(name, dot == std::string_view::npos ? std::strlen(name) : dot);
    // The expanded line is built apart: every caret may grow it by as many
    // characters as the base has, more than any fixed line holds. The search
    // goes on after each inserted base, which may hold a "^" of its own.
    std::string expanded = line;
    for (std::size_t at = 0; (at = sjis::findFirst(expanded, '^', at)) != std::string::npos;) {
        expanded.replace(at, 1, base);
        at += base.size();
    }
    return expanded;
}

void EditFile(const char* name) {
    const std::string line = std::string(Settings.editor) + " " + name;
    WinExec(line.c_str(), SW_SHOWNORMAL);
}

bool LaunchAssociated(const char* extension, const char* name) {
    char value[LineBuffer];
    GetProfileString("Extensions", extension, "", value, sizeof value);
    if (!value[0]) return false;
    WinExec(ExpandCarets(value, name).c_str(), SW_SHOWNORMAL);
    return true;
}

bool CaptureFile(const char* directory, const char* name, char* path) {
    if (!directory[0]) {
        std::snprintf(path, JoinedPathSize, "%s", name);
        return true;
    }
    return JoinPath(directory, name, path);
}

void RunCommand(TFileWindow& window) {
    static const std::string prompt = "実行するコマンドを指定してください"_sj;
    char line[LineBuffer] = "";
    if (window.cursor >= 0 && window.cursor < window.count)
        std::snprintf(line, sizeof line, "%s", window.entries.at(window.cursor).name);
    if (RunLineInput(&window, "Run Exe", prompt.c_str(), line, sizeof line, 1) != IDOK) return;
    if (!EndsWithChar(line, '>')) {
        WinExec(line, SW_SHOWNORMAL);
        return;
    }
    char directory[dos::PathBufferSize];
    GetPrivateProfileString("RUKAN", "TEMP", "\\windows\\temp", directory, sizeof directory, SettingsFile);
    char batch[JoinedPathSize], capture[JoinedPathSize];
    if (!CaptureFile(directory, "stdout.bat", batch) || !CaptureFile(directory, "stdout.tmp", capture)) return;
    std::FILE* file = dos::fopen(batch, "w");
    if (!file) return;
    const std::string command = std::string(line) + capture;
    std::fputs(command.c_str(), file);
    std::fclose(file);
    // The capture is shown when its command has ended: an activation while
    // it runs (a window manager activates the frame as soon as the dialog
    // closes) would show a file still empty or half written.
    auto* captures = dynamic_cast<TCaptureFrame*>(window.Parent);
    if (!captures) {
        WinExec(batch, SW_SHOWNORMAL);
        return;
    }
    if (WinExecNotify(batch, SW_SHOWNORMAL, window.Parent, WM_CAPTUREENDED) > 31) ++captures->capturesRunning;
}

void CheckCapturedOutput(TWindowsObject& frame, TCaptureFrame& captures) {
    char capture[JoinedPathSize], batch[JoinedPathSize];
    if (captures.capturesRunning > 0) return;
    if (!CaptureFile(captures.tempDir, "stdout.tmp", capture) || dos::access(capture, 0) != dos::Ok) return;
    GlobalCompact(TViewerWindow::BlockSize);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, TViewerWindow::BlockSize))
        frame.GetApplication()->MakeWindow(new TTempViewerWindow(&frame, capture, block, capture));
    if (CaptureFile(captures.tempDir, "stdout.bat", batch)) dos::unlink(batch);
}

void SeedCaptureDirectory() {
    char windows[JoinedPathSize], settings[JoinedPathSize], temp[JoinedPathSize];
    if (GetWindowsDirectory(windows, sizeof windows) >= static_cast<int>(sizeof windows)) return;
    if (!JoinPath(windows, SettingsFile, settings) || !JoinPath(windows, "TEMP", temp)) return;
    if (dos::access(settings, 0) == dos::Ok) return;
    WritePrivateProfileString("RUKAN", "TEMP", temp, SettingsFile);
}

