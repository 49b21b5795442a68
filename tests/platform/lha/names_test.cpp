// Listing names and extraction paths of members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lha/header.h"
#include "platform/lha/member_names.h"

namespace {

lha::MemberHeader member(std::vector<std::string> path, bool directory = false) {
    lha::MemberHeader m;
    m.path = std::move(path);
    if (directory) m.method = lha::Method::Directory;
    return m;
}

TEST(ListingNames, AreUniqueEightDotThreeNames) {
    std::vector<lha::MemberHeader> members = {
        member({"readme.txt"}),                 // 8.3 once upper-cased
        member({"CMakeLists.txt"}),             // too long
        member({"src", "main.c"}),              // in a directory: its base name
        member({"MAIN.C"}),                     // a plain name keeps it; the one above yields
        member({"src"}, true),                  // directories are not listed
        member({"a\x01" "b.txt"}),              // control character
        member({"\x95\x5C.TXT"}),               // 表.TXT is a fine DOS name
        member({"README.TXT"}),                 // a duplicate
        member({"caf\x80.txt"}),                // a byte that is not Shift JIS
        member({"my file.longext"}),
    };
    std::vector<std::string> expect = {
        "README.TXT", "CMAKEL~1.TXT", "MAIN~1.C", "MAIN.C", "", "AB~1.TXT", "\x95\x5C.TXT",
        "README~1.TXT", "CAF~1.TXT", "MYFILE~1.LON",
    };
    EXPECT_EQ(lha::listingNames(members), expect);
    for (const std::string& n : expect) {
        if (!n.empty()) {
            EXPECT_TRUE(lha::isDosName(n)) << n;
        }
    }
}

// Many names of one stem count on past the numbers already given and those
// a plain name holds, and shorten the stem when the number grows a digit.
TEST(ListingNames, ManyNamesOfOneStemTakeTheNextFreeNumber) {
    std::vector<lha::MemberHeader> members = {member({"REPORT~2.TXT"})};
    for (int i = 0; i < 12; ++i) members.push_back(member({"report of week " + std::to_string(i) + ".txt"}));
    members.push_back(member({"report.txt"}));
    members.push_back(member({"report.doc"}));
    const std::vector<std::string> names = lha::listingNames(members);
    const std::vector<std::string> expect = {
        "REPORT~2.TXT", "REPORT~1.TXT", "REPORT~3.TXT", "REPORT~4.TXT", "REPORT~5.TXT", "REPORT~6.TXT",
        "REPORT~7.TXT", "REPORT~8.TXT", "REPORT~9.TXT", "REPOR~10.TXT", "REPOR~11.TXT", "REPOR~12.TXT",
        "REPOR~13.TXT", "REPORT.TXT", "REPORT.DOC",
    };
    EXPECT_EQ(names, expect);
}

TEST(ExtractionPath, StaysBelowTheDestination) {
    struct Case {
        std::vector<std::string> stored;
        bool allowed;
        std::vector<std::string> path;
    };
    const Case cases[] = {
        {{"DOCS", "A.TXT"}, true, {"DOCS", "A.TXT"}},
        {{"C:", "WINDOWS", "WIN.INI"}, true, {"WINDOWS", "WIN.INI"}},  // drive letter dropped
        {{"C:AUTOEXEC.BAT"}, true, {"AUTOEXEC.BAT"}},
        {{".", "A.TXT"}, true, {"A.TXT"}},
        {{"..", "EVIL.TXT"}, false, {}},
        {{"DOCS", "..", "..", "EVIL.TXT"}, false, {}},
        {{".."}, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        EXPECT_EQ(lha::extractionPath(member(c.stored), out), c.allowed) << c.stored.back();
        if (c.allowed) {
            EXPECT_EQ(out, c.path);
        }
    }
}

TEST(DisplayPath, ShowsNoControlCharacters) {
    EXPECT_EQ(lha::displayPath(member({"A\x1B[2J", "B\x7F\x95\x5C"})), "A^[[2J\\B^?\x95\x5C");
    EXPECT_EQ(lha::displayPath(member({"caf\x80\xFD"})), "caf<80><FD>");
    EXPECT_EQ(lha::hostComponent("a\nb"), "a_b");
    EXPECT_EQ(lha::hostComponent(".."), "");
}

}  // namespace
