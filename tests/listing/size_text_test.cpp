#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "listing/size_text.h"

namespace {

TEST(SizeText, FitsTheFieldAndReadsInTheFirstUnitThatFits) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {9999999, "9999999"},
        {10000000, "9765K"},
        {150000000, "146484K"},
        {1023999999, "999999K"},
        {1024000000, "976M"},
        {3000000000LL, "2861M"},
        {5368709121LL, "5120M"},
        {1000000LL << 30, "976T"},
        {INT64_MAX, "8191P"},
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(SizeText(size), text) << size;
}

// Larger sizes never read smaller: by unit first, then by number.
TEST(SizeText, TextsOrderAsTheSizesDo) {
    auto key = [](const std::string& t) {
        const std::string units = "KMGTP";
        const std::size_t unit = units.find(t.back());
        return std::make_pair(unit == std::string::npos ? 0 : unit + 1, std::stoll(t));
    };
    std::int64_t previous = 0;
    for (std::int64_t s = 1; s < INT64_MAX / 3; s = s * 3 + 1) {
        for (std::int64_t size : {s - 1, s, s + 1}) {
            const std::string text = SizeText(size);
            EXPECT_LE(text.size(), SizeFieldWidth) << size;
            EXPECT_LE(key(SizeText(previous)), key(text)) << previous << " and " << size;
            previous = size;
        }
    }
}

}  // namespace
