// Listing one large directory with the file window's walker and its
// CollectEntry hook, as a window opening that directory does.
//
//   bench_listing time DOSDIR RUNS     median seconds per listing: "cold" with
//                                      the DOS layer reset before each run (a
//                                      directory not listed before in the
//                                      process), "warm" listing it again, and
//                                      "find" for the cold DOS searches alone
//   bench_listing once DOSDIR          one cold listing (for timing a fresh
//                                      process from outside)
//   bench_listing memory DOSDIR        growth of peak resident memory per entry
//   bench_listing sort DOSDIR RUNS     median seconds of a cold listing ("listing")
//                                      and of sorting it by name as the Sort
//                                      command does ("sort")
//
// DOSDIR is a DOS path such as R:\BIG; RUKAN_HOME must map its drive.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "listing/fname_order.h"

namespace {

using bench::Clock;
using bench::list;
using bench::ListingWindow;
using bench::median;
using bench::seconds;

void enter(const char* dosDir) { bench::enter("bench_listing", dosDir); }

// The DOS searches alone, without the walker and the listing.
std::int32_t findOnly() {
    dos::find_t record;
    std::int32_t n = 0;
    for (int r = dos::findfirst("*.*", 0x37, &record); r == 0; r = dos::findnext(&record)) ++n;
    return n;
}

long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_listing time|once|memory|sort DOSDIR [RUNS]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const char* dir = argv[2];

    if (mode == "once") {
        enter(dir);
        ListingWindow window;
        std::printf("%d\n", list(window));
        return 0;
    }
    if (mode == "memory") {
        enter(dir);
        ListingWindow window;
        const long before = peakResidentKiB();
        const std::int32_t n = list(window);
        const long after = peakResidentKiB();
        std::printf("# %d entries, peak resident %ld KiB before, %ld KiB after\n", n, before, after);
        std::printf("listing-memory: %ld bytes per entry\n", n > 0 ? (after - before) * 1024 / n : -1);
        return 0;
    }
    if (mode == "time") {
        const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
        std::vector<double> cold, warm, dosOnly;
        std::int32_t n = 0;
        for (int r = 0; r < runs; ++r) {
            dos::reset();
            enter(dir);
            ListingWindow window;
            auto start = Clock::now();
            n = list(window);
            cold.push_back(seconds(start));
            start = Clock::now();
            list(window);
            warm.push_back(seconds(start));
            dos::reset();
            enter(dir);
            start = Clock::now();
            findOnly();
            dosOnly.push_back(seconds(start));
        }
        std::printf("entries %d\ncold %.6f\nwarm %.6f\nfind %.6f\n", n, median(cold),
                    median(warm), median(dosOnly));
        return 0;
    }
    if (mode == "sort") {
        const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
        std::vector<double> listing, sorting;
        for (int r = 0; r < runs; ++r) {
            dos::reset();
            enter(dir);
            ListingWindow window;
            auto start = Clock::now();
            const std::int32_t n = list(window);
            listing.push_back(seconds(start));
            window.entries.setSortCode(SortUp | SortByName);
            window.entries.selectComparator();
            start = Clock::now();
            window.entries.sort(0, n - 1);
            sorting.push_back(seconds(start));
            for (std::int32_t i = 1; i < n; ++i) {
                if (window.entries.compare(i - 1, i) > 0) {
                    std::fprintf(stderr, "bench_listing: sorted out of order at %d\n", i);
                    return 1;
                }
            }
        }
        std::printf("listing %.6f\nsort %.6f\n", median(listing), median(sorting));
        return 0;
    }
    std::fprintf(stderr, "bench_listing: unknown mode %s\n", mode.c_str());
    return 2;
}
