// Archives written by RUKAN, read by two other LZH readers: lhasa and
// libarchive's bsdtar (test dependencies of the set-up script).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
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

// Each kind of data the packer meets, packed by RUKAN: both lhasa and our own
// reader give every file back byte for byte, and only what does not pack is stored.
class LhaPackedKinds : public TempDrives {};

TEST_F(LhaPackedKinds, ComeBackThroughLhasaAndOurReader) {
    if (!have("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    std::mt19937 r(5);
    std::string noise(60000, '\0');
    for (char& c : noise) c = static_cast<char>(r());
    std::string numbers;
    for (int i = 1; i <= 30000; ++i) numbers += std::to_string(i) + "\n";
    std::string edge = noise.substr(0, 12000);  // then 8192 bytes from exactly one dictionary back
    edge += edge.substr(12000 - 8192);
    std::ifstream self("/proc/self/exe", std::ios::binary);
    std::string program((std::istreambuf_iterator<char>(self)), {});
    program.resize(std::min<std::size_t>(program.size(), 400000));
    struct Kind {
        const char* name;
        std::string data;
        const char* method;
    };
    const Kind kinds[] = {
        {"NUMBERS.TXT", numbers, "-lh5-"},   {"RUN.BIN", std::string(100000, 'z'), "-lh5-"},
        {"EDGE.BIN", edge, "-lh5-"},         {"PROGRAM.BIN", program, "-lh5-"},
        {"NOISE.BIN", noise, "-lh0-"},       {"ONE.BIN", "x", "-lh0-"},
    };
    for (const Kind& k : kinds) makeFile('C', std::string("K/") + k.name, k.data);
    char out[2000];
    ASSERT_EQ(LHA("a C:\\K.LZH C:\\K", out, sizeof out), 0) << out;
    const std::string archive = path('C', "K.LZH");
    ASSERT_EQ(shell("cd '" + path('D', "") + "' && lhasa xq '" + archive + "'"), 0);
    ASSERT_EQ(LHA("x C:\\K.LZH E:\\", out, sizeof out), 0) << out;
    for (const Kind& k : kinds) {
        std::string lower = k.name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(TempDrivesScope::readFile(path('D', "k/" + lower)) == k.data) << k.name << " by lhasa";
        EXPECT_TRUE(TempDrivesScope::readFile(path('E', std::string("K/") + k.name)) == k.data) << k.name;
        EXPECT_EQ(shell("lhasa v '" + archive + "' | grep -q -- '" + k.method + " .* k/" + lower + "$'"), 0)
            << k.name << " should be " << k.method;
    }
}

}  // namespace
