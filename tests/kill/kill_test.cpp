// kill -9 in the middle of a move across drives, a Pack, and the writes of
// rukan.ini, RUKAN.HIS and the tree file: the program (a driver running
// RUKAN's own code) is killed once it has written a given amount, and what
// is on disk afterwards is checked: every file whole in at least one place,
// nothing partial under a target's name, each settings file the old or the
// new version. The kill points vary so that they fall within writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_drives.h"

extern char** environ;

namespace {

// Bytes the process has written so far (its write calls), -1 once it is gone.
long long written(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return -1;
}

struct Killed {
    bool killed = false;  // false: it ended by itself first
    long long at = 0;     // bytes it had written then
};

// Starts the driver and kills it with SIGKILL once it has written `bytes`.
Killed runAndKill(const std::vector<std::string>& args, long long bytes) {
    std::vector<char*> argv;
    std::string driver = KILL_DRIVER;
    argv.push_back(driver.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, driver.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    Killed k;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return k;
        const long long w = written(pid);
        if (w >= bytes) {
            ::kill(pid, SIGKILL);
            k.killed = true;
            k.at = w;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ADD_FAILURE() << args[0] << " never wrote " << bytes << " bytes";
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << args[0];
    return k;
}

std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

std::string pattern(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 2654435761u) >> 13);
    return s;
}

class KillPoints : public TempDrives {};

}  // namespace

TEST_F(KillPoints, AMoveAcrossDrivesLeavesTheFileWholeInOnePlaceAndNothingPartial) {
    const std::size_t size = 64u << 20;
    const std::string content = pattern(size);
    for (double fraction : {0.1, 0.5, 0.9}) {
        makeFile('D', "SRC/BIG.DAT", content);
        std::filesystem::remove_all(path('E', "DST"));
        makeDir('E', "DST");
        const Killed k = runAndKill({"move", "D:\\SRC", "BIG.DAT", "E:\\DST"},
                                    static_cast<long long>(fraction * static_cast<double>(size)));
        const bool source = exists(path('D', "SRC/BIG.DAT")), target = exists(path('E', "DST/BIG.DAT"));
        std::printf("kill -9 of a move after %.0f%% (%lld bytes written): source %s, target %s, %zu other entries\n",
                    fraction * 100, k.at, source ? "whole" : "gone", target ? "whole" : "absent",
                    entries(path('E', "DST")).size() - (target ? 1 : 0));
        EXPECT_TRUE(k.killed) << fraction;
        EXPECT_TRUE(source || target) << fraction;
        if (source) {
            EXPECT_EQ(readFile(path('D', "SRC/BIG.DAT")), content) << fraction;
        }
        if (target) {
            EXPECT_EQ(readFile(path('E', "DST/BIG.DAT")), content) << fraction;
        }
        EXPECT_EQ(entries(path('E', "DST")).size(), target ? 1u : 0u) << fraction;  // nothing temporary
    }
}

TEST_F(KillPoints, APackLeavesTheArchiveAsItWas) {
    std::string text;
    for (int i = 0; text.size() < (8u << 20); ++i) text += "record " + std::to_string(i * 40503LL % 65521) + "\n";
    makeFile('D', "BIG.LOG", text);
    makeFile('D', "SMALL.TXT", "small");
    ASSERT_FALSE(runAndKill({"pack", "D:\\ARC.LZH", "D:\\SMALL.TXT"}, 1LL << 40).killed);
    const std::string before = readFile(path('D', "ARC.LZH"));
    ASSERT_FALSE(before.empty());
    for (long long at : {64LL << 10, 300LL << 10, 1LL << 20}) {
        const Killed k = runAndKill({"pack", "D:\\ARC.LZH", "D:\\BIG.LOG"}, at);
        std::printf("kill -9 of a pack after %lld bytes written: archive %s, %zu entries in its directory\n", k.at,
                    readFile(path('D', "ARC.LZH")) == before ? "as it was" : "changed", entries(path('D')).size());
        EXPECT_TRUE(k.killed) << at;
        EXPECT_EQ(readFile(path('D', "ARC.LZH")), before) << at;
        EXPECT_EQ(entries(path('D')).size(), 3u) << at;  // BIG.LOG, SMALL.TXT, ARC.LZH: nothing temporary
    }
}

// The settings files are rewritten over and over; whenever the kill falls,
// each is one whole version.
TEST_F(KillPoints, SettingsHistoryAndTreeFilesAreTheOldOrTheNewVersion) {
    for (int i = 0; i < 300; ++i) makeDir('D', "T" + std::to_string(i / 20) + "/SUB" + std::to_string(i));
    ASSERT_FALSE(runAndKill({"tree-once"}, 1LL << 40).killed);
    const std::string tree = readFile(path('D', "VESMOR.DIR"));
    ASSERT_GT(tree.size(), 4000u);

    struct Case {
        const char* op;
        std::string file;
        long long step;  // kill points: 1, 2, 3 ... times this much written
        std::function<std::string(const std::string&)> whole;  // "" when whole, else what is wrong
    };
    const std::string ini = home() + "/drive_c/WINDOWS/rukan.ini";
    const Case cases[] = {
        {"ini", ini, 150001,
         [](const std::string& f) -> std::string {
             const std::size_t at = f.find("Value=");
             if (at == std::string::npos) return "no value";
             const std::size_t end = f.find_first_of("\r\n", at);
             const std::string v = f.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
             if (v.size() != 40000 || v.find_first_not_of(v[0]) != std::string::npos || end == std::string::npos)
                 return "a value of " + std::to_string(v.size()) + " bytes";
             return "";
         }},
        {"history", path('C', "RUKAN.HIS"), 70001,
         [](const std::string& f) -> std::string {
             if (f.size() != 19200) return std::to_string(f.size()) + " bytes";
             const std::string first = f.substr(0, f.find('\0'));
             for (std::size_t list = 1; list < 8; ++list)
                 if (f.compare(list * 2400, first.size() + 1, first.c_str(), first.size() + 1) != 0)
                     return "lists of different generations";
             return "";
         }},
        {"tree", path('D', "VESMOR.DIR"), 9001,
         [&](const std::string& f) -> std::string { return f == tree ? "" : std::to_string(f.size()) + " bytes"; }},
    };
    for (const Case& c : cases) {
        for (int point = 1; point <= 4; ++point) {
            const Killed k = runAndKill({c.op}, c.step * point);
            const std::string file = readFile(c.file);
            const std::string wrong = c.whole(file);
            std::printf("kill -9 of %s writes after %lld bytes written: %s\n", c.op, k.at,
                        wrong.empty() ? "one whole version" : wrong.c_str());
            EXPECT_TRUE(k.killed) << c.op;
            EXPECT_EQ(wrong, "") << c.op << " killed after " << k.at;
        }
    }
}
