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
//   bench_window status DOSDIR KEYS  median seconds per cursor key, as for key,
//                                    in one window on DOSDIR with the frame's
//                                    status line shown ("with") and hidden
//                                    ("without"), batches in turn
//   bench_window open DOSDIR RUNS    median seconds of "listing" (the window's
//                                    walker alone) and "window" (a file window
//                                    made on the directory and painted once),
//                                    each with the DOS layer reset first
//   bench_window burst DOSDIR HOSTDIR RUNS
//                                    the process's CPU seconds from a burst of
//                                    1,000 files made in HOSTDIR (DOSDIR's host
//                                    directory, shown in a window) by another
//                                    process until the window lists them
//                                    ("burst"), and of one listing of DOSDIR
//                                    ("listing"); medians
//
// DOSDIR is a DOS path such as R:\BIG; RUKAN_HOME must map its drive.
// Runs headless (QT_QPA_PLATFORM=offscreen).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::ListingWindow;
using bench::median;
using bench::seconds;

void enter(const char* dosDir) { bench::enter("bench_window", dosDir); }

TFileWindow* openWindow(bench::FrameApp& frameApp) { return frameApp.OpenFileWindow("bench_window", 640, 400); }

// Seconds per key of one batch of Down and Up in turn.
double keyBatch(TFileWindow* w, int batch) {
    const auto t0 = Clock::now();
    for (int k = 0; k < batch; ++k) {
        owltest::PressKey(w, k % 2 ? VK_UP : VK_DOWN);
        owltest::ProcessEvents();
    }
    return seconds(t0, Clock::now()) / batch;
}

// The CPU time of this process alone: what another process does to the
// directory is not the program's cost.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Processes events until the window shows `wanted` entries; false after ten
// seconds.
bool waitForCount(TFileWindow* w, std::int32_t wanted) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (w->count != wanted) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        owltest::ProcessEvents();
    }
    return true;
}

void close(TFileWindow* w) {
    w->ShutDownWindow();
    owltest::ProcessEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_window key SMALLDIR BIGDIR KEYS | status DOSDIR KEYS | open DOSDIR RUNS"
                     " | burst DOSDIR HOSTDIR RUNS\n");
        return 2;
    }
    const char* mode = argv[1];
    const char* dir = argv[2];
    const int n = std::max(1, std::atoi(argv[3]));

    bench::FrameApp frameApp(800, 600);

    if (std::strcmp(mode, "key") == 0) {
        if (argc != 5) {
            std::fprintf(stderr, "usage: bench_window key SMALLDIR BIGDIR KEYS\n");
            return 2;
        }
        const int keys = std::max(1, std::atoi(argv[4]));
        TFileWindow* windows[2];
        for (int i = 0; i < 2; ++i) {
            enter(argv[2 + i]);
            windows[i] = openWindow(frameApp);
            if (windows[i]->count < 2 || windows[i]->rows < 2) {
                std::fprintf(stderr, "bench_window: listing too small\n");
                return 1;
            }
        }
        std::vector<double> perKey[2];
        constexpr int batch = 50;
        for (int b = 0; b < std::max(1, keys / batch); ++b) {
            for (int i = 0; i < 2; ++i) {
                perKey[(b + i) % 2].push_back(keyBatch(windows[(b + i) % 2], batch));
            }
        }
        for (int i = 0; i < 2; ++i) {
            std::printf("key %.9f %d\n", median(perKey[i]), static_cast<int>(windows[i]->count));
            close(windows[i]);
        }
    } else if (std::strcmp(mode, "status") == 0) {
        enter(dir);
        TFileWindow* w = openWindow(frameApp);
        if (w->count < 2 || w->rows < 2) {
            std::fprintf(stderr, "bench_window: listing too small\n");
            return 1;
        }
        std::vector<double> perKey[2];  // 0 with the status line, 1 without
        constexpr int batch = 50;
        for (int b = 0; b < std::max(1, n / batch); ++b) {
            for (int i = 0; i < 2; ++i) {
                const int with = (b + i) % 2;
                ShowStatusLine(frameApp.frame, with == 0);
                owltest::ProcessEvents();
                perKey[with].push_back(keyBatch(w, batch));
            }
        }
        if (GetStatusLineText(frameApp.frame).empty()) {
            std::fprintf(stderr, "bench_window: the status line stayed empty\n");
            return 1;
        }
        std::printf("with %.9f %d\nwithout %.9f %d\n", median(perKey[0]), static_cast<int>(w->count),
                    median(perKey[1]), static_cast<int>(w->count));
        close(w);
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
                    listed = bench::list(*kept);
                    listing.push_back(seconds(t0, Clock::now()));
                    delete kept;
                } else {
                    TFileWindow* w = openWindow(frameApp);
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
    } else if (std::strcmp(mode, "burst") == 0) {
        if (argc != 5) {
            std::fprintf(stderr, "usage: bench_window burst DOSDIR HOSTDIR RUNS\n");
            return 2;
        }
        const std::string host = argv[3];
        const int runs = std::max(1, std::atoi(argv[4]));
        constexpr int burst = 1000;
        enter(dir);
        TFileWindow* w = openWindow(frameApp);
        const std::int32_t before = w->count;
        std::vector<double> listing, answer;
        for (int r = 0; r < runs; ++r) {
            {
                ListingWindow kept;
                const double t0 = cpuSeconds();
                bench::list(kept);
                listing.push_back(cpuSeconds() - t0);
            }
            const double t0 = cpuSeconds();
            const std::string make = "cd '" + host + "' && seq -f 'BURST%04g.NEW' 1 " + std::to_string(burst)
                                     + " | xargs touch";
            if (std::system(make.c_str()) != 0 || !waitForCount(w, before + burst)) {
                std::fprintf(stderr, "bench_window: the window did not list the burst\n");
                return 1;
            }
            // A second read would be part of the burst's cost: wait for it.
            for (int i = 0; i < 120; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                owltest::ProcessEvents();
            }
            answer.push_back(cpuSeconds() - t0);
            if (std::system(("cd '" + host + "' && rm -f BURST*.NEW").c_str()) != 0
                || !waitForCount(w, before)) {
                std::fprintf(stderr, "bench_window: the window did not list the removal\n");
                return 1;
            }
        }
        std::printf("burst %.6f %d\nlisting %.6f %d\n", median(answer), static_cast<int>(before + burst),
                    median(listing), static_cast<int>(before));
        close(w);
    } else {
        std::fprintf(stderr, "bench_window: unknown mode %s\n", mode);
        return 2;
    }
    return 0;
}
