// The program's entry.
#include "app/filer_application.h"
#include "app/history_store.h"
#include "fileops/run_command.h"
#include "listing/file_window.h"
#include "platform/lha/lha.h"
#include "resources/frame_resources.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int cmdShow) {
    int exitCode;
    SeedCaptureDirectory();
    {
        TFilerApplication app("RUKAN", instance, prevInstance, cmdLine, cmdShow);
        RegisterFrameResources();
        MakeSharedDrawingResources();
        historyStore().loadHistory();
        LHASETBACKGROUNDMODE(0);
        app.Run();
        DeleteSharedDrawingResources();
        historyStore().saveHistory();
        exitCode = app.Status;
    }
    return exitCode;
}

int main() {
    // The history file lives in the directory the program was started in:
    // the store takes it before anything can change the current directory.
    historyStore();
    return WinMain(nullptr, nullptr, "", SW_SHOWNORMAL);
}
