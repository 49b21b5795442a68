// The listing text read into members: headings, fields, DOS date and time
// words (two- and four-digit years), and where the list ends.
#include <gtest/gtest.h>

#include "archive/archive_listing.h"

namespace {

std::string headings() {
    std::string h;
    for (int i = 0; i < 8; ++i) h += "heading " + std::to_string(i) + "\n";
    return h;
}

TEST(ArchiveListing, FieldsDatesAndTimes) {
    const std::string text = headings() +
                             "README.DOC        1234        600  48.6% 93-05-12 14:20:45 a--- -lh5- 1A2B 1\n"
                             "NEW.TXT       3000000000         10   0.0% 2003-11-30 23:59:58 a--- -lh7- 0000 2 docs/new.txt\n"
                             "OLD.TXT              1          1 100.0% 1980-01-01 00:00:00 a--- -lh0- 0000 0\n";
    const std::vector<TArchiveMember> m = ParseArchiveListing(text);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_STREQ(m[0].entry.name, "README.DOC");
    EXPECT_EQ(m[0].entry.attr, 0x20);
    EXPECT_EQ(m[0].entry.size, 1234);
    EXPECT_EQ(m[0].entry.date, (93 - 80) * 512 + 5 * 32 + 12);
    EXPECT_EQ(m[0].entry.time, 14 * 2048 + 20 * 32 + 22);
    EXPECT_EQ(m[0].method, "-lh5-");
    EXPECT_EQ(m[0].storedPath, "README.DOC");
    EXPECT_EQ(m[1].entry.size, 3000000000);
    EXPECT_EQ(m[1].entry.date, (2003 - 1980) * 512 + 11 * 32 + 30);
    EXPECT_EQ(m[1].entry.time, 23 * 2048 + 59 * 32 + 29);
    EXPECT_EQ(m[1].storedPath, "docs/new.txt");
    EXPECT_EQ(m[2].entry.date, 0 * 512 + 1 * 32 + 1);
}

TEST(ArchiveListing, WhereTheListEnds) {
    const std::string member = "A.TXT 1 1 100.0% 99-12-31 12:00:00 a--- -lh0- 0000 1\n";
    struct Case {
        const char* what;
        std::string text;
        std::size_t members;
    };
    const Case cases[] = {
        {"fewer than eight heading lines", "one\ntwo\n", 0},
        {"headings only", headings(), 0},
        {"a summary line after the members", headings() + member + member + "------------ ---------- ------\n", 2},
        {"an empty line", headings() + member + "\n" + member, 1},
        {"a size that is no number", headings() + member + "B.TXT x 1 1% 99-01-01 00:00:00\n" + member, 1},
        {"the text ends inside a line", headings() + member + "C.TXT 1 1", 1},
        {"no line feed after the last member", headings() + member + member.substr(0, member.size() - 1), 2},
        {"a name too long for 8.3 (listed, but nameless)", headings() + "ABCDEFGHIJKLMN.TXT" + member.substr(5), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseArchiveListing(c.text).size(), c.members) << c.what;
}

TEST(ArchiveListing, OutOfRangeDatesAreClamped) {
    EXPECT_EQ(ListingDateWord("79-01-01"), 1 * 32 + 1);      // before what DOS holds
    EXPECT_EQ(ListingDateWord("2150-06-15") >> 9, 127);      // after it
    EXPECT_EQ(ListingDateWord("1999-02-28"), 19 * 512 + 2 * 32 + 28);
    EXPECT_EQ(ListingTimeWord("99:99:99"), 31 * 2048 + 63 * 32 + 31);
}

}  // namespace
