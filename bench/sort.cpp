// Sorting a large listing whose keys all tie (same size, or the same date as
// after a checkout) against one whose keys all differ.
//   bench_sort [entries] [runs]
// prints the median times and "sort-equal-keys: ratio R (equal/distinct)",
// R being the worse of the size and the date order.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "listing/fname_array.h"

namespace {

using bench::Clock;
using bench::median;

// Seconds to sort `count` entries whose key is keyOf(i), in a random order.
template <class KeyOf>
double timeSort(int count, std::uint16_t code, KeyOf keyOf, std::mt19937& random) {
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    TFnameArray array;
    for (int i = 0; i < count; ++i) {
        const std::string name = "F" + std::to_string(order[i]) + ".DAT";
        const std::uint32_t key = keyOf(order[i]);
        array.setAt(TFname(0x20, name.c_str(), static_cast<std::int32_t>(key),
                           static_cast<std::uint16_t>(key >> 16),
                           static_cast<std::uint16_t>(key & 0xFFFF)),
                    i);
    }
    array.setSortCode(code);
    array.selectComparator();
    const auto start = Clock::now();
    array.sort(0, count - 1);
    const auto end = Clock::now();
    for (int i = 1; i < count; ++i) {
        if (array.compare(i - 1, i) > 0) {
            std::fprintf(stderr, "bench_sort: result out of order at %d\n", i);
            std::exit(1);
        }
    }
    return bench::seconds(start, end);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::mt19937 random(42);
    double worst = 0;
    for (std::uint16_t code : {std::uint16_t(SortUp | SortBySize), std::uint16_t(SortUp | SortByDate)}) {
        std::vector<double> equal, distinct;
        for (int r = 0; r < runs; ++r) {
            equal.push_back(timeSort(count, code, [](int) { return 0x21A45000u; }, random));
            distinct.push_back(timeSort(count, code, [](int i) { return 0x21A40000u + i; }, random));
        }
        const double e = median(equal), d = median(distinct);
        std::printf("# sort %d entries, order 0x%02X: equal keys %.2f ms, distinct keys %.2f ms\n",
                    count, code, e * 1e3, d * 1e3);
        worst = std::max(worst, e / d);
    }
    std::printf("sort-equal-keys: ratio %.2f (equal/distinct)\n", worst);
    return 0;
}
