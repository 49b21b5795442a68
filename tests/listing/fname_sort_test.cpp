#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "listing/fname_array.h"

namespace {

struct Row {
    std::uint16_t attr;
    const char* name;
    std::int64_t size;
    std::uint16_t date;
    std::uint16_t time;
};

void fill(TFnameArray& array, const std::vector<Row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        array.setAt(TFname(r.attr, r.name, r.size, r.date, r.time), static_cast<std::int32_t>(i));
    }
}

std::vector<std::string> sortedNames(const std::vector<Row>& rows, std::uint16_t code) {
    TFnameArray array;
    fill(array, rows);
    array.setSortCode(code);
    array.selectComparator();
    array.sort(0, static_cast<std::int32_t>(rows.size()) - 1);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) names.push_back(array.at(i).name);
    return names;
}

int sign(std::int32_t v) { return (v > 0) - (v < 0); }

TEST(FnameOrder, ExtKeyTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"README.TXT", "TXT.README"}, {"MAKEFILE", ".MAKEFILE"}, {"..", ".."},
        {".", "."},                   {"A.B", "B.A"},            {"ABCDEFGH.XYZ", "XYZ.ABCDEFGH"},
        {"ABCDEFGHIJKL", ".ABCDEFGHIJKL"},
    };
    for (const auto& c : cases) {
        char key[14];
        extKey(c.first, key);
        EXPECT_STREQ(key, c.second) << c.first;
    }
}

TEST(FnameOrder, ComparatorTable) {
    struct Case {
        FnameComparator compare;
        TFname a, b;
        int expected;
    };
    const TFname dir(0x10, "ZZZ", 900, 9000, 9000);
    const TFname file(0x20, "AAA", 1, 1, 1);
    const TFname roFile(0x21, "AAA", 1, 1, 1);
    const TFname marked(0x120, "AAA", 1, 1, 1);
    const FnameComparator all[] = {compareNameUp, compareExtUp,   compareSizeUp,   compareDateUp,
                                   compareNameDown, compareExtDown, compareSizeDown, compareDateDown};
    std::vector<Case> cases;
    // The attribute word decides first, ascending in every order.
    for (FnameComparator c : all) {
        cases.push_back({c, dir, file, -1});
        cases.push_back({c, roFile, file, 1});
        cases.push_back({c, marked, roFile, 1});
        cases.push_back({c, file, file, 0});
    }
    const TFname a(0x20, "A.TXT", 10, 100, 5), b(0x20, "B.TXT", 20, 100, 6);
    const TFname kanji(0x20, "\x95\x5C.TXT", 0, 0, 0), zed(0x20, "Z.TXT", 0, 0, 0);
    const TFname noExt(0x20, "README", 0, 0, 0), bang(0x20, "A.!", 0, 0, 0);
    const TFname huge(0x20, "H", INT_MAX, 0, 0), negative(0x20, "N", -2, 0, 0);
    const TFname newer(0x20, "N", 0, 101, 0);
    // Past 32 bits: 3,000,000,000 is negative as a 32-bit number, and 4 GiB
    // + 1 is 1 in its low 32 bits.
    const TFname threeG(0x20, "T", 3000000000LL, 0, 0), fourGPlus(0x20, "F", 0x100000001LL, 0, 0);
    const TFname mid(0x20, "M", 150000000, 0, 0), largest(0x20, "L", INT64_MAX, 0, 0);
    cases.insert(cases.end(), {
        {compareNameUp, a, b, -1},
        {compareNameDown, a, b, 1},
        {compareNameUp, kanji, zed, 1},  // lead bytes are unsigned bytes above 0x80
        {compareExtUp, noExt, a, -1},    // ".README" before "TXT.A"
        {compareExtUp, noExt, bang, 1},  // "!.A" before ".README"
        {compareExtDown, noExt, a, 1},
        {compareSizeUp, a, b, -1},
        {compareSizeDown, a, b, 1},
        // The difference of these two overflows 32 bits.
        {compareSizeUp, huge, negative, 1},
        {compareSizeDown, huge, negative, -1},
        {compareSizeUp, threeG, mid, 1},
        {compareSizeUp, fourGPlus, threeG, 1},
        {compareSizeDown, fourGPlus, mid, -1},
        {compareSizeUp, largest, negative, 1},
        {compareDateUp, a, b, -1},  // same date: time decides
        {compareDateDown, a, b, 1},
        {compareDateUp, newer, b, 1},
        {compareDateDown, newer, b, -1},
    });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(sign(c.compare(c.a, c.b)), c.expected)
            << "case " << i << ": " << c.a.name << " " << c.a.attr << " vs " << c.b.name << " "
            << c.b.attr;
    }
}

TEST(FnameOrder, ComparatorForCodes) {
    EXPECT_EQ(comparatorFor(0x21), &compareNameUp);
    EXPECT_EQ(comparatorFor(0x22), &compareExtUp);
    EXPECT_EQ(comparatorFor(0x24), &compareSizeUp);
    EXPECT_EQ(comparatorFor(0x28), &compareDateUp);
    EXPECT_EQ(comparatorFor(0x41), &compareNameDown);
    EXPECT_EQ(comparatorFor(0x42), &compareExtDown);
    EXPECT_EQ(comparatorFor(0x44), &compareSizeDown);
    EXPECT_EQ(comparatorFor(0x48), &compareDateDown);
    for (std::uint16_t code : {0x00, 0x01, 0x20, 0x23, 0x61, 0x81}) {
        EXPECT_EQ(comparatorFor(code), nullptr) << code;
    }
}

TEST(FnameSort, GroupsByWholeAttributeWord) {
    const std::vector<Row> rows = {
        {0x20, "B.TXT", 5, 0, 0}, {0x21, "A.TXT", 5, 0, 0}, {0x10, "DIR", 2, 0, 0},
        {0x12, "HID", 3, 0, 0},   {0x01, "RO", 5, 0, 0},    {0x10, ".", 0, 0, 0},
        {0x06, "SYS", 5, 0, 0},   {0x10, "..", 1, 0, 0},    {0x20, "A2.TXT", 5, 0, 0},
    };
    EXPECT_EQ(sortedNames(rows, SortUp | SortByName),
              (std::vector<std::string>{"RO", "SYS", ".", "..", "DIR", "HID", "A2.TXT", "B.TXT",
                                        "A.TXT"}));
    // Descending reverses the key only; the groups stay ascending, and "."
    // and ".." are directories like any other.
    EXPECT_EQ(sortedNames(rows, SortDown | SortByName),
              (std::vector<std::string>{"RO", "SYS", "DIR", "..", ".", "HID", "B.TXT", "A2.TXT",
                                        "A.TXT"}));
}

TEST(FnameSort, MarkedEntriesFollowUnmarked) {
    const std::vector<Row> rows = {
        {0x120, "A.TXT", 0, 0, 0}, {0x20, "D.TXT", 0, 0, 0}, {0x110, "SUB", 0, 0, 0},
        {0x120, "C.TXT", 0, 0, 0}, {0x20, "B.TXT", 0, 0, 0},
    };
    EXPECT_EQ(sortedNames(rows, SortUp | SortByName),
              (std::vector<std::string>{"B.TXT", "D.TXT", "SUB", "A.TXT", "C.TXT"}));
}

TEST(FnameSort, DirectoriesKeepCollectionOrderBySize) {
    // As collected: a directory's size is its index in the listing.
    const std::vector<Row> rows = {
        {0x10, "ZED", 0, 0, 0},  {0x20, "BIG", 900, 0, 0}, {0x10, "ALPHA", 2, 0, 0},
        {0x20, "SMALL", 3, 0, 0}, {0x10, "MID", 4, 0, 0},
    };
    EXPECT_EQ(sortedNames(rows, SortUp | SortBySize),
              (std::vector<std::string>{"ZED", "ALPHA", "MID", "SMALL", "BIG"}));
    EXPECT_EQ(sortedNames(rows, SortDown | SortBySize),
              (std::vector<std::string>{"MID", "ALPHA", "ZED", "BIG", "SMALL"}));
}

TEST(FnameSort, ExtensionOrderAroundTheDot) {
    const std::vector<Row> rows = {
        {0x20, "A.TXT", 0, 0, 0}, {0x20, "D.\x83\x41", 0, 0, 0}, {0x20, "MAKEFILE", 0, 0, 0},
        {0x20, "B.1", 0, 0, 0},   {0x20, "C.!X", 0, 0, 0},       {0x20, "B.TXT", 0, 0, 0},
    };
    EXPECT_EQ(sortedNames(rows, SortUp | SortByExt),
              (std::vector<std::string>{"C.!X", "MAKEFILE", "B.1", "A.TXT", "B.TXT",
                                        "D.\x83\x41"}));
    EXPECT_EQ(sortedNames(rows, SortDown | SortByExt),
              (std::vector<std::string>{"D.\x83\x41", "B.TXT", "A.TXT", "B.1", "MAKEFILE",
                                        "C.!X"}));
}

TEST(FnameSort, DateThenTime) {
    const std::vector<Row> rows = {
        {0x20, "LATE", 0, 200, 50}, {0x20, "OLD", 0, 100, 90}, {0x20, "EARLY", 0, 200, 10},
    };
    EXPECT_EQ(sortedNames(rows, SortUp | SortByDate),
              (std::vector<std::string>{"OLD", "EARLY", "LATE"}));
    EXPECT_EQ(sortedNames(rows, SortDown | SortByDate),
              (std::vector<std::string>{"LATE", "EARLY", "OLD"}));
}

TEST(FnameSort, RangesOfFewerThanTwoEntriesChangeNothing) {
    TFnameArray array;
    fill(array, {{0x20, "B", 0, 0, 0}, {0x20, "A", 0, 0, 0}});
    array.setSortCode(SortUp | SortByName);
    array.selectComparator();
    array.sort(0, -1);
    array.sort(1, 1);
    array.sort(1, 0);
    EXPECT_STREQ(array.at(0).name, "B");
    EXPECT_STREQ(array.at(1).name, "A");
}

// Many ties, all equal keys and distinct keys, at sizes on both sides of the
// small-range cut-off: the result must be ordered and a permutation.
TEST(FnameSort, LargeListingsWithTiesComeOutOrdered) {
    std::mt19937 random(7);
    const std::uint16_t codes[] = {0x21, 0x22, 0x24, 0x28, 0x41, 0x42, 0x44, 0x48};
    for (int keys : {1, 3, 50, 100000}) {
        for (int count : {2, 11, 13, 40, 3000}) {
            TFnameArray array;
            std::vector<std::string> before;
            for (int i = 0; i < count; ++i) {
                const int k = static_cast<int>(random() % keys);
                const std::string name = "N" + std::to_string(k % 1000) + "." +
                                         std::to_string(k % 7);
                const std::uint16_t attr = (random() % 4 == 0) ? 0x10 : 0x20;
                array.setAt(TFname(attr, name.c_str(), k, static_cast<std::uint16_t>(k),
                                   static_cast<std::uint16_t>(k % 13)),
                            i);
                before.push_back(std::to_string(attr) + name);
            }
            std::sort(before.begin(), before.end());
            for (std::uint16_t code : codes) {
                SCOPED_TRACE("keys " + std::to_string(keys) + " count " + std::to_string(count) +
                             " code " + std::to_string(code));
                array.setSortCode(code);
                array.selectComparator();
                array.sort(0, count - 1);
                std::vector<std::string> after;
                for (int i = 0; i < count; ++i) {
                    after.push_back(std::to_string(array.at(i).attr) + array.at(i).name);
                    if (i > 0) {
                        ASSERT_LE(array.compare(i - 1, i), 0) << "at " << i;
                    }
                }
                std::sort(after.begin(), after.end());
                ASSERT_EQ(after, before);
            }
        }
    }
}

TEST(FnameArray, GrowsFrom51By50AndReplacesEntries) {
    TFnameArray array;
    EXPECT_EQ(array.sortCode(), SortNone);
    EXPECT_EQ(array.capacity(), 51);
    for (int i = 0; i < 51; ++i) ASSERT_TRUE(array.setAt(TFname(0x20, "A", i, 0, 0), i));
    EXPECT_EQ(array.capacity(), 51);
    ASSERT_TRUE(array.setAt(TFname(0x20, "B", 51, 0, 0), 51));
    EXPECT_EQ(array.capacity(), 101);
    ASSERT_TRUE(array.setAt(TFname(0x20, "FAR", 7, 0, 0), 250));
    EXPECT_EQ(array.capacity(), 251);
    EXPECT_STREQ(array.at(250).name, "FAR");
    EXPECT_EQ(array.at(50).size, 50);
    EXPECT_EQ(array.at(51).size, 51);

    ASSERT_TRUE(array.setAt(TFname(0x10, "NEW", 3, 4, 5), 50));
    const TFname& e = array.at(50);
    EXPECT_EQ(e.attr, 0x10);
    EXPECT_STREQ(e.name, "NEW");
    EXPECT_EQ(e.size, 3);
    EXPECT_FALSE(array.setAt(TFname(0x20, "NEG", 0, 0, 0), -1));
}

TEST(FnameArray, SwapExchangesAllFields) {
    TFnameArray array;
    array.setAt(TFname(0x121, "ONE.TXT", 1, 2, 3), 0);
    array.setAt(TFname(0x10, "TWO", 4, 5, 6), 1);
    array.swap(0, 1);
    const TFname& a = array.at(0);
    const TFname& b = array.at(1);
    EXPECT_EQ(std::make_tuple(a.attr, std::string(a.name), a.size, a.date, a.time),
              std::make_tuple(std::uint16_t{0x10}, std::string("TWO"), 4, std::uint16_t{5},
                              std::uint16_t{6}));
    EXPECT_EQ(std::make_tuple(b.attr, std::string(b.name), b.size, b.date, b.time),
              std::make_tuple(std::uint16_t{0x121}, std::string("ONE.TXT"), 1, std::uint16_t{2},
                              std::uint16_t{3}));
}

TEST(FnameArray, UnknownCodeKeepsTheSelectedComparator) {
    TFnameArray array;
    fill(array, {{0x20, "A", 1, 0, 0}, {0x20, "B", 2, 0, 0}, {0x20, "C", 3, 0, 0}});
    array.setSortCode(SortDown | SortByName);
    array.selectComparator();
    array.setSortCode(0x99);
    array.selectComparator();
    array.sort(0, 2);
    EXPECT_STREQ(array.at(0).name, "C");
    EXPECT_STREQ(array.at(2).name, "A");
}

TEST(Fname, NameLongerThan8Dot3IsNotCut) {
    EXPECT_STREQ(TFname(0x20, "ABCDEFGH.TXT", 0, 0, 0).name, "ABCDEFGH.TXT");
    EXPECT_STREQ(TFname(0x20, "ABCDEFGHI.TXT", 0, 0, 0).name, "");
}

}  // namespace
