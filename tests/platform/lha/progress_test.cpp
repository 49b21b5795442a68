// The progress procedure: what it is told while members are packed and
// extracted, and what a stop leaves (the archive as it was, no part of a
// member, nothing temporary).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/lha/lha.h"
#include "support/temp_drives.h"

namespace {

struct Call {
    std::string member;
    int percent;
};
std::vector<Call> g_calls;
int g_stopAt = -1;  // stop BIG.LOG at the first call at or past this percent; -1 never

int record(const char* member, int percent) {
    g_calls.push_back({member, percent});
    return g_stopAt >= 0 && percent >= g_stopAt && std::string(member) == "BIG.LOG" ? 1 : 0;
}

std::string run(const std::string& command, std::uint16_t& status) {
    std::vector<char> out(4096);
    status = LHA(command.c_str(), out.data(), static_cast<std::uint16_t>(out.size()));
    return out.data();
}

// Text that packs but not to nothing: a few MB of numbered lines.
std::string bigText() {
    std::string s;
    for (int i = 0; s.size() < (3u << 20); ++i) s += "line " + std::to_string(i * 7919 % 100003) + " of the log\n";
    return s;
}

std::vector<std::string> names(const std::string& dir) {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n.push_back(e.path().filename().string());
    return n;
}

class LhaProgress : public TempDrives {
protected:
    void SetUp() override { LHASETPROGRESS(record); }
    void TearDown() override {
        LHASETPROGRESS(nullptr);
        g_calls.clear();
        g_stopAt = -1;
    }
};

}  // namespace

TEST_F(LhaProgress, PackAndUnpackReportEachMemberRisingToItsEnd) {
    const std::string text = bigText();
    makeFile('D', "SRC/BIG.LOG", text);
    makeFile('D', "SRC/SMALL.TXT", "small");
    std::uint16_t status = 9;
    run("a D:\\ARC.LZH D:\\SRC\\BIG.LOG D:\\SRC\\SMALL.TXT", status);
    ASSERT_EQ(status, 0);
    for (const char* command : {"a", "x"}) {
        if (std::string(command) == "x") {
            g_calls.clear();
            run("x D:\\ARC.LZH E:\\OUT\\", status);
            ASSERT_EQ(status, 0);
            EXPECT_EQ(readFile(path('E', "OUT/BIG.LOG")), text);
        }
        std::vector<int> big;
        bool small = false;
        for (const Call& c : g_calls) {
            if (c.member == "BIG.LOG") big.push_back(c.percent);
            else if (c.member == "SMALL.TXT") small = true;
            else ADD_FAILURE() << command << " " << c.member;
        }
        EXPECT_TRUE(small) << command;
        ASSERT_GE(big.size(), 10u) << command;  // about every 256 KB of 3 MB
        EXPECT_EQ(big.front(), 0) << command;
        EXPECT_EQ(big.back(), 100) << command;
        EXPECT_TRUE(std::is_sorted(big.begin(), big.end())) << command;
    }
}

TEST_F(LhaProgress, AStopLeavesTheArchiveAsItWasAndNoPartOfAMember) {
    const std::string text = bigText();
    makeFile('D', "SRC/BIG.LOG", text);
    makeFile('D', "SRC/FIRST.TXT", "first");
    std::uint16_t status = 9;
    run("a D:\\ARC.LZH D:\\SRC\\FIRST.TXT", status);
    ASSERT_EQ(status, 0);
    const std::string before = readFile(path('D', "ARC.LZH"));

    g_stopAt = 50;
    run("a D:\\ARC.LZH D:\\SRC\\BIG.LOG", status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(readFile(path('D', "ARC.LZH")), before);
    EXPECT_EQ(names(path('D')).size(), 2u);  // ARC.LZH and SRC: no temporary left
    run("a D:\\NEW.LZH D:\\SRC\\BIG.LOG", status);
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(exists(path('D', "NEW.LZH")));
    ASSERT_FALSE(g_calls.empty());
    EXPECT_GE(g_calls.back().percent, 50);
    EXPECT_LT(g_calls.back().percent, 100);

    g_stopAt = -1;
    run("a D:\\ARC.LZH D:\\SRC\\BIG.LOG", status);
    ASSERT_EQ(status, 0);
    g_stopAt = 50;
    std::string report = run("x D:\\ARC.LZH E:\\OUT\\", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(report.find("BIG.LOG  stopped"), std::string::npos) << report;
    EXPECT_EQ(readFile(path('E', "OUT/FIRST.TXT")), "first");  // the member before it stays
    EXPECT_EQ(names(path('E', "OUT")), std::vector<std::string>{"FIRST.TXT"});
}
