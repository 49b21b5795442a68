// The archive window's own cost: opening a window on a large archive and
// painting it once (the listing read whole, every member an entry).
//
//   bench_archive open DOSARCHIVE RUNS   median seconds of an archive window
//                                        made on the archive and painted once,
//                                        and the number of members it shows
//
// DOSARCHIVE is a DOS path such as R:\BIG.LZH; RUKAN_HOME must map its drive.
// Runs headless (QT_QPA_PLATFORM=offscreen).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/archive_window.h"
#include "bench_support.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "open") != 0) {
        std::fprintf(stderr, "usage: bench_archive open DOSARCHIVE RUNS\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[3]));
    bench::FrameApp frameApp(800, 600);
    std::vector<double> times;
    std::int32_t shown = 0;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = bench::Clock::now();
        auto* w = new TArchiveWindow(frameApp.frame, argv[2]);
        if (!frameApp.app.MakeWindow(w)) {
            std::fprintf(stderr, "bench_archive: no window\n");
            return 1;
        }
        owltest::Grab(w);  // the first paint lists the archive
        times.push_back(bench::seconds(t0, bench::Clock::now()));
        shown = w->count;
        w->ShutDownWindow();
        owltest::ProcessEvents();
    }
    std::printf("window %.6f %d\n", bench::median(times), static_cast<int>(shown));
    return 0;
}
