#pragma once
// What the benchmark programs share: timing, entering a DOS directory, the
// walker's view of a file window, and a headless application with an MDI
// frame. Header-only, since every bench/*.cpp is a program of its own.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "listing/file_window.h"
#include "listing/file_window_walker.h"
#include "listing/fname_array.h"
#include "platform/dos/dos.h"
#include "platform/owl/owl.h"
#include "platform/owl/testing/driver.h"
#include "resources/frame_resources.h"
#include "app/file_window_commands.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Seconds from a to b (to now when b is left out).
inline double seconds(Clock::time_point a, Clock::time_point b = Clock::now()) {
    return std::chrono::duration<double>(b - a).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Makes a DOS path such as R:\BIG current, drive included; the program ends
// when it cannot.
inline void enter(const char* program, const char* dosDir) {
    unsigned drives = 0;
    const unsigned drive = static_cast<unsigned>(dosDir[0] & ~0x20) - 'A' + 1;
    if (dos::setdrive(drive, &drives) != 0 || dos::chdir(dosDir) != 0) {
        std::fprintf(stderr, "%s: cannot enter %s\n", program, dosDir);
        std::exit(1);
    }
}

// The little the walker needs of a file window.
class ListingWindow final : public TWalkerWindow {
public:
    TFnameArray& ListingEntries() override { return entries; }
    void ShowCaption(const char*) override {}
    TFnameArray entries;
};

// One listing of the current directory as the file window's rescan makes it;
// returns the entry count. The entries stay in the window, so that freeing
// them is not timed, as closing a file window is not.
inline std::int32_t list(ListingWindow& window) {
    TFileWindowWalker walker(window, 0);
    walker.Setup(".", "*.*", 0x37, 0);
    walker.counter = 0;
    walker.Run(TDirWalker::HookOf(&TFileWindowWalker::CollectEntry));
    return walker.counter;
}

// A headless application with the frame's resources and a shown MDI frame of
// the given size; closed again, drawing resources freed, when it goes.
class FrameApp {
public:
    FrameApp(int width, int height) {
        RegisterFrameResources();
        MakeSharedDrawingResources();
        RegisterFileWindowCommands();
        frame = new TMDIFrame("BENCH", "COMMANDS");
        frame->Attr.W = width;
        frame->Attr.H = height;
        app.MakeWindow(frame);
        frame->Show(SW_SHOWNORMAL);
        owltest::ProcessEvents();
    }
    ~FrameApp() {
        frame->ShutDownWindow();
        owltest::ProcessEvents();
        DeleteSharedDrawingResources();
    }
    FrameApp(const FrameApp&) = delete;
    FrameApp& operator=(const FrameApp&) = delete;

    // A file window on the current directory, made and painted once (its
    // size left to the frame when width is 0); the program ends when it
    // cannot be made.
    TFileWindow* OpenFileWindow(const char* program, int width = 0, int height = 0) {
        auto* w = new TFileWindow(frame, "ZT");
        if (width > 0) {
            w->Attr.W = width;
            w->Attr.H = height;
        }
        if (!app.MakeWindow(w)) {
            std::fprintf(stderr, "%s: no window\n", program);
            std::exit(1);
        }
        owltest::Grab(w);  // the first paint, done
        return w;
    }

    TApplication app{"BENCH"};
    TMDIFrame* frame = nullptr;
};

}  // namespace bench
