// The file window's own cost: a cursor key in a large listing, and opening
// a window on a large directory against listing it alone.
//
//   bench_window key SMALLDIR BIGDIR KEYS
//                                    median seconds per cursor key (Down and
//                                    Up in turn, within one page), the key
//                                    handled and its repaint shown, in a window
//                                    on each directory; batches of keys go to
//                                    the two in turn, so that a load on the
//                                    machine weighs on both alike
//   bench_window open DOSDIR RUNS    median seconds of "listing" (the window's
//                                    walker alone) and "window" (a file window
//                                    made on the directory and painted once),
//                                    each with the DOS layer reset first
//
// DOSDIR is a DOS path such as R:\BIG; RUKAN_HOME must map its drive.
// Runs headless (QT_QPA_PLATFORM=offscreen).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "listing/file_window.h"
#include "platform/dos/dos.h"
#include "platform/owl/owl.h"
#include "platform/owl/testing.h"
#include "resources/frame_resources.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void enter(const char* dosDir) {
    unsigned drives = 0;
    const unsigned drive = static_cast<unsigned>(dosDir[0] & ~0x20) - 'A' + 1;
    if (dos::setdrive(drive, &drives) != 0 || dos::chdir(dosDir) != 0) {
        std::fprintf(stderr, "bench_window: cannot enter %s\n", dosDir);
        std::exit(1);
    }
}

class ListingWindow final : public TWalkerWindow {
public:
    TFnameArray& ListingEntries() override { return entries; }
    void ShowCaption(const char*) override {}
    TFnameArray entries;
};

// The listing is handed back so that freeing it is not timed, as closing the
// window is not.
std::int32_t listAlone(ListingWindow& window) {
    TFileWindowWalker walker(window, 0);
    walker.Setup(".", "*.*", 0x37, 0);
    walker.counter = 0;
    walker.Run(TDirWalker::HookOf(&TFileWindowWalker::CollectEntry));
    return walker.counter;
}

TFileWindow* openWindow(TMDIFrame* frame) {
    auto* w = new TFileWindow(frame, "ZT");
    w->Attr.W = 640;
    w->Attr.H = 400;
    if (!TApplication::Instance()->MakeWindow(w)) {
        std::fprintf(stderr, "bench_window: no window\n");
        std::exit(1);
    }
    owltest::Grab(w);  // the first paint, done
    return w;
}

void close(TFileWindow* w) {
    w->ShutDownWindow();
    owltest::ProcessEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_window key SMALLDIR BIGDIR KEYS | open DOSDIR RUNS\n");
        return 2;
    }
    const char* mode = argv[1];
    const char* dir = argv[2];
    const int n = std::max(1, std::atoi(argv[3]));

    TApplication app("BENCH");
    RegisterFrameResources();
    MakeSharedDrawingResources();
    auto* frame = new TMDIFrame("BENCH", "COMMANDS");
    frame->Attr.W = 800;
    frame->Attr.H = 600;
    app.MakeWindow(frame);
    frame->Show(SW_SHOWNORMAL);
    owltest::ProcessEvents();

    if (std::strcmp(mode, "key") == 0) {
        if (argc != 5) {
            std::fprintf(stderr, "usage: bench_window key SMALLDIR BIGDIR KEYS\n");
            return 2;
        }
        const int keys = std::max(1, std::atoi(argv[4]));
        TFileWindow* windows[2];
        for (int i = 0; i < 2; ++i) {
            enter(argv[2 + i]);
            windows[i] = openWindow(frame);
            if (windows[i]->count < 2 || windows[i]->rows < 2) {
                std::fprintf(stderr, "bench_window: listing too small\n");
                return 1;
            }
        }
        std::vector<double> perKey[2];
        constexpr int batch = 50;
        for (int b = 0; b < std::max(1, keys / batch); ++b) {
            for (int i = 0; i < 2; ++i) {
                TFileWindow* w = windows[(b + i) % 2];
                const auto t0 = Clock::now();
                for (int k = 0; k < batch; ++k) {
                    owltest::PressKey(w, k % 2 ? VK_UP : VK_DOWN);
                    owltest::ProcessEvents();
                }
                perKey[(b + i) % 2].push_back(seconds(t0, Clock::now()) / batch);
            }
        }
        for (int i = 0; i < 2; ++i) {
            std::printf("key %.9f %d\n", median(perKey[i]), static_cast<int>(windows[i]->count));
            close(windows[i]);
        }
    } else if (std::strcmp(mode, "open") == 0) {
        std::vector<double> listing, window;
        std::int32_t listed = 0, shown = 0;
        // In turn first and second, so that neither profits from the other.
        for (int r = 0; r < 2 * n; ++r) {
            const bool listingFirst = r % 2 == 0;
            for (int part = 0; part < 2; ++part) {
                dos::reset();
                enter(dir);
                Clock::time_point t0 = Clock::now();
                if ((part == 0) == listingFirst) {
                    auto* kept = new ListingWindow;
                    listed = listAlone(*kept);
                    listing.push_back(seconds(t0, Clock::now()));
                    delete kept;
                } else {
                    TFileWindow* w = openWindow(frame);
                    window.push_back(seconds(t0, Clock::now()));
                    shown = w->count;
                    close(w);
                }
            }
        }
        if (listed != shown) {
            std::fprintf(stderr, "bench_window: window shows %d entries, listing has %d\n", shown, listed);
            return 1;
        }
        std::printf("listing %.6f %d\nwindow %.6f %d\n", median(listing), listed, median(window), shown);
    } else {
        std::fprintf(stderr, "bench_window: unknown mode %s\n", mode);
        return 2;
    }
    frame->ShutDownWindow();
    owltest::ProcessEvents();
    DeleteSharedDrawingResources();
    return 0;
}
