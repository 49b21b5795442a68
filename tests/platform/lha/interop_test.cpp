// Archives written by RUKAN, read by two other LZH readers: lhasa and
// libarchive's bsdtar (test dependencies of the set-up script).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "platform/lha/lha.h"
#include "support/temp_drives.h"

namespace {

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

int shell(const std::string& cmd) { return std::system(cmd.c_str()); }

class LhaInterop : public TempDrives {
protected:
    void SetUp() override {
        std::string text;
        for (int i = 0; i < 3000; ++i) text += "interop line " + std::to_string(i % 101) + "\r\n";
        std::mt19937 r(3);
        std::string noise(40000, '\0');
        for (char& c : noise) c = static_cast<char>(r());
        makeFile('C', "IN/TEXT.TXT", text);
        makeFile('C', "IN/NOISE.BIN", noise);
        makeFile('C', "IN/EMPTY.DAT", "");
        makeFile('C', "IN/SUB/DEEP.TXT", text.substr(0, 999));
        makeFile('C', "IN/\xE8\xA1\xA8.TXT", "sjis name");  // 表.TXT, second byte 0x5C
        char out[2000];
        LHA("a C:\\OUT.LZH C:\\IN", out, sizeof out);
        archive = path('C', "OUT.LZH");
    }
    std::string archive;
};

TEST_F(LhaInterop, LhasaTestsAndExtractsByteForByte) {
    if (!have("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    EXPECT_EQ(shell("lhasa t '" + archive + "' >/dev/null"), 0);
    std::string dest = path('D', "");
    ASSERT_EQ(shell("cd '" + dest + "' && lhasa xq '" + archive + "'"), 0);
    // lhasa lower-cases the upper-case names of an MS-DOS archive and keeps
    // Shift JIS bytes as they are stored.
    EXPECT_EQ(shell("cd '" + dest + "' && cmp -s in/text.txt '" + path('C', "IN/TEXT.TXT") + "' && cmp -s in/noise.bin '" +
                    path('C', "IN/NOISE.BIN") + "' && cmp -s in/sub/deep.txt '" + path('C', "IN/SUB/DEEP.TXT") +
                    "' && test -f in/empty.dat && test \"$(cat \"in/$(printf '\\225\\134').txt\")\" = 'sjis name'"),
              0);
}

TEST_F(LhaInterop, BsdtarListsAndExtractsByteForByte) {
    if (!have("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
    const std::string opts = "LC_ALL=C.UTF-8 bsdtar --options hdrcharset=CP932 ";
    EXPECT_EQ(shell(opts + "-tvf '" + archive + "' | grep -q 'IN/\xE8\xA1\xA8.TXT'"), 0);
    ASSERT_EQ(shell("cd '" + path('D', "") + "' && " + opts + "-xf '" + archive + "'"), 0);
    EXPECT_EQ(shell("diff -r '" + path('C', "IN") + "' '" + path('D', "IN") + "'"), 0);
}

}  // namespace
