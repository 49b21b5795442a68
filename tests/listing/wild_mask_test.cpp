#include <gtest/gtest.h>

#include "listing/wild_mask.h"

namespace {

struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(WildMask, MatchesTable) {
    const MatchCase cases[] = {
        {"*.*", "README", true},
        {"*.*", "A.TXT", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*", "README", true},
        {"*", ".", true},
        {"*", "A.TXT", false},
        {"*", "..", false},
        {"*.", "README", true},
        {"*.", ".", true},
        {"*.", "A.TXT", false},
        {"*.TXT", "A.TXT", true},
        {"*.TXT", "LONGNAME.TXT", true},
        {"*.TXT", "A.TX", false},
        {"*.TXT", "TXT", false},
        {"A*", "AB", true},
        {"A*", "AB.TXT", false},
        {"A*", "BA", false},
        // Characters between "*" and the next "." are never compared.
        {"A*B.TXT", "AXYZ.TXT", true},
        {"???.*", "ABC.TXT", true},
        {"???.*", "AB.TXT", false},  // the third "?" takes the "."
        {"???.*", "ABC", false},     // the pattern's "." meets the name's end
        {"AB?TXT", "AB.TXT", true},
        // A "?" with the name used up has nothing to take.
        {"AB?", "AB", false},
        {"A.TX?", "A.TX", false},
        {":*.BAK", "A.TXT", true},
        {":*.BAK", "README", true},
        {":*.BAK", "A.BAK", false},
        {":", "README", true},
        {":", "A.TXT", true},
        {"", "README", false},
        {"", "A.TXT", false},
        {"*.txt", "A.TXT", true},
        {"readme", "README", true},
        {"README", "README.TXT", false},  // the pattern ends while the name goes on
        // A double-byte character is two bytes: two "?" take it.
        {"??.TXT", "\x95\x5C.TXT", true},
        {"?.TXT", "\x95\x5C.TXT", false},
        {"*.*", "\x95\x5C\x83\x41.TXT", true},
        // The second byte of a double-byte character stays as typed, even
        // where it looks like a lower-case letter; the ASCII around it is
        // upper-cased.
        {"\x83\x61.TXT", "\x83\x61.TXT", true},
        {"\x83\x61.TXT", "\x83\x41.TXT", false},
        {"\x83\x65\x83\x67*.txt", "\x83\x65\x83\x67\x83\x58.TXT", true},
        {"a\x82\x7A", "A\x82\x7A", true},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string("pattern \"") + c.pattern + "\" name \"" + c.name + "\"");
        TWildMask mask(c.pattern);
        EXPECT_EQ(mask.Matches(c.name), c.matches);
    }
}

TEST(WildMask, SetPatternReplacesAndUpperCasesAsciiBytesOnly) {
    TWildMask mask("*.*");
    mask.SetPattern("a\xE0z.{}~\x7F\x83\x61" "b");
    EXPECT_EQ(mask.pattern(), "A\xE0z.{}~\x7F\x83\x61" "B");
    EXPECT_FALSE(mask.Matches("README"));
    mask.SetPattern("*.bak");
    EXPECT_TRUE(mask.Matches("OLD.BAK"));
    EXPECT_FALSE(mask.Matches("OLD.TXT"));
}

}  // namespace
