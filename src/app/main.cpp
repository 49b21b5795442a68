// The program's entry.
#include <cstdio>

#include "app/command_line.h"
#include "app/filer_application.h"
#include "settings/history_store.h"
#include "fileops/run_command.h"
#include "listing/file_window.h"
#include "platform/lha/lha.h"
#include "resources/frame_resources.h"
#include "app/file_window_commands.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int cmdShow) {
    int exitCode;
    SeedCaptureDirectory();
    {
        TFilerApplication app("RUKAN", instance, prevInstance, cmdLine, cmdShow);
        RegisterFrameResources();
        MakeSharedDrawingResources();
        RegisterFileWindowCommands();
        historyStore().loadHistory();
        LHASETBACKGROUNDMODE(0);
        app.Run();
        DeleteSharedDrawingResources();
        historyStore().saveHistory();
        exitCode = app.Status;
    }
    return exitCode;
}

int main(int argc, char** argv) {
    const TCommandLine line = ParseCommandLine(TakeArguments(argc, argv));
    switch (line.action) {
    case TCommandLine::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case TCommandLine::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case TCommandLine::Refuse:
        std::fprintf(stderr, "%s\n", line.problem.c_str());
        return 2;
    case TCommandLine::Start:
        break;
    }
    // The history file lives in the directory the program was started in:
    // the store takes it before anything can change the current directory.
    historyStore();
    if (!line.directory.empty() && !EnterStartDirectory(line.directory)) {
        std::fprintf(stderr, "rukan: no such directory: %s\n", line.directory.c_str());
        return 2;
    }
    return WinMain(nullptr, nullptr, "", SW_SHOWNORMAL);
}
