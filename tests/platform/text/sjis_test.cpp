#include "platform/text/sjis.h"

#include <gtest/gtest.h>

using namespace sjis;

// 表 is 0x95 0x5C in Shift JIS: its second byte is the code of "\".
static const std::string Hyo = "\x95\x5C";

TEST(Sjis, PathSearchStepsOverDoubleByteCharacters) {
    struct Case { std::string text; char c; std::size_t first, last; };
    const std::size_t npos = std::string::npos;
    const Case cases[] = {
        {"C:\\DOS\\A.TXT", '\\', 2, 6},
        {Hyo + ".TXT", '\\', npos, npos},
        {"SUB\\" + Hyo, '\\', 3, 3},
        {Hyo + "\\" + Hyo, '\\', 2, 2},
        {"A.B.C", '.', 1, 3},
        {"", '.', npos, npos},
        {"\x95", '\\', npos, npos},  // a lead byte at the end stands alone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findFirst(c.text, c.c), c.first) << c.text;
        EXPECT_EQ(findLast(c.text, c.c), c.last) << c.text;
    }
}

TEST(Sjis, UpperCasingTouchesSingleByteLettersOnly) {
    // ソ is 0x83 0x5C, ａ (full-width a) is 0x82 0x81; "\x82\x61" is Ａ... the
    // second byte 0x61 is an ASCII 'a' and must not change.
    std::string s = "abc\x82\x61x.txt" + Hyo;
    upperAscii(s);
    EXPECT_EQ(s, "ABC\x82\x61X.TXT" + Hyo);
    char buf[] = "a\x82\x61z";
    upperAscii(buf);
    EXPECT_STREQ(buf, "A\x82\x61Z");
}

TEST(Sjis, RoundTripAndBadInputKeepTheRest) {
    EXPECT_EQ(toUtf8(Hyo + ".TXT"), "\xE8\xA1\xA8.TXT");
    EXPECT_EQ(fromUtf8("\xE8\xA1\xA8.TXT"), Hyo + ".TXT");
    EXPECT_EQ(fromUtf8("ﾌｧｲﾙ"), "\xCC\xA7\xB2\xD9");

    bool exact = true;
    // An invalid UTF-8 byte and a character CP932 lacks (an emoji) become
    // placeholders; everything around them survives.
    EXPECT_EQ(fromUtf8("a\xFF" "b\xF0\x9F\x98\x80" "c", &exact), "a?b?c");
    EXPECT_FALSE(exact);
    EXPECT_EQ(toUtf8("x\x81 y\x81", &exact, "?"), "x? y?");
    EXPECT_FALSE(exact);
    EXPECT_EQ(toUtf8("plain", &exact), "plain");
    EXPECT_TRUE(exact);
}

TEST(Sjis, Utf8Validation) {
    EXPECT_TRUE(isValidUtf8("abc \xE8\xA1\xA8"));
    EXPECT_FALSE(isValidUtf8(Hyo));
    EXPECT_FALSE(isValidUtf8("\xC0\x80"));      // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_FALSE(isValidUtf8("\xE8\xA1"));      // cut short
}
