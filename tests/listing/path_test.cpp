#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "listing/dir_walker.h"
#include "listing/path_helpers.h"

namespace {

// 表 is 0x95 0x5C: its second byte is the code of "\".
const std::string Hyo = "\x95\x5C";

struct JoinCase {
    std::string directory, name, joined;
};

TEST(WalkerPaths, JoinTable) {
    const JoinCase cases[] = {
        {"", "A.TXT", "A.TXT"},
        {"C:", "A", "C:A"},
        {"C:\\", "A", "C:\\A"},
        {"SUB", "A", "SUB\\A"},
        {"SUB", "", "SUB"},
        {"\\", "X", "\\X"},
        {"SUB\\X", "*.*", "SUB\\X\\*.*"},
        {Hyo, "A", Hyo + "\\A"},
        {"SUB\\" + Hyo, "A", "SUB\\" + Hyo + "\\A"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE("directory \"" + c.directory + "\" name \"" + c.name + "\"");
        char out[TDirWalker::PathSize];
        ASSERT_TRUE(TDirWalker::Join(out, c.directory.c_str(), c.name.c_str()));
        EXPECT_EQ(std::string(out), c.joined);
        // The walker joins a name onto its own path in place.
        char self[TDirWalker::PathSize];
        std::strcpy(self, c.directory.c_str());
        ASSERT_TRUE(TDirWalker::Join(self, self, c.name.c_str()));
        EXPECT_EQ(std::string(self), c.joined);
    }
}

TEST(WalkerPaths, JoinRefusesWhatWouldNotFitAndLeavesOutputAlone) {
    const std::string dir74(74, 'D');
    char out[TDirWalker::PathSize] = "UNCHANGED";
    ASSERT_TRUE(TDirWalker::Join(out, dir74.c_str(), "ABCD"));  // 79 characters
    EXPECT_EQ(std::strlen(out), 79u);

    const std::string dir75(75, 'D');
    std::strcpy(out, "UNCHANGED");
    EXPECT_FALSE(TDirWalker::Join(out, dir75.c_str(), "ABCD"));  // would be 80
    EXPECT_STREQ(out, "UNCHANGED");
    EXPECT_FALSE(TDirWalker::Join(out, "A", std::string(100, 'N').c_str()));
    EXPECT_STREQ(out, "UNCHANGED");
}

TEST(WalkerPaths, StripLastTable) {
    const std::pair<std::string, std::string> cases[] = {
        {"SUB\\X", "SUB"},
        {"\\X", "\\"},
        {"X", "X"},
        {"\\", "\\"},
        {"", ""},
        {"A\\B\\C", "A\\B"},
        {Hyo, Hyo},  // never taken for "\X"
        {"A\\" + Hyo, "A"},
        {Hyo + "\\X", Hyo},
        {"\\" + Hyo, "\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("path \"" + c.first + "\"");
        char path[TDirWalker::PathSize];
        std::strcpy(path, c.first.c_str());
        TDirWalker::StripLast(path);
        EXPECT_EQ(std::string(path), c.second);
    }
}

TEST(PathHelpers, JoinPathTable) {
    const JoinCase cases[] = {
        {"C:\\DOS", "A.TXT", "C:\\DOS\\A.TXT"},
        {"C:", "A", "C:A"},
        {"C:\\", "A", "C:\\A"},
        {"SUB", "A", "SUB\\A"},
        {"C:\\" + Hyo, "A", "C:\\" + Hyo + "\\A"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE("a \"" + c.directory + "\" b \"" + c.name + "\"");
        char out[82];
        ASSERT_TRUE(JoinPath(c.directory.c_str(), c.name.c_str(), out));
        EXPECT_EQ(std::string(out), c.joined);
    }
}

TEST(PathHelpers, JoinPathRefusesRatherThanCuts) {
    char out[82];
    const std::string a = "C:\\" + std::string(72, 'D');  // 75 characters
    ASSERT_TRUE(JoinPath(a.c_str(), "ABCDE", out));       // 81: fits
    EXPECT_EQ(std::strlen(out), 81u);
    EXPECT_FALSE(JoinPath(a.c_str(), "ABCDEF", out));     // 82: refused
    EXPECT_STREQ(out, "");
}

TEST(PathHelpers, BaseNameTable) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\DOS\\A.TXT", "A.TXT"},
        {"A.TXT", "A.TXT"},
        {"C:\\" + Hyo, Hyo},
        {"SUB\\" + Hyo + "\\X", "X"},
        {Hyo + ".TXT", Hyo + ".TXT"},
        {"DIR\\", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("path \"" + c.first + "\"");
        EXPECT_EQ(std::string(BaseName(c.first.c_str())), c.second);
    }
}

}  // namespace
