// Real faults rather than injected ones: a small tmpfs that fills up under a
// copy or move, and another program renaming, deleting and creating files
// while a copy runs.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "fileops_fixture.h"

namespace {

// Content that tells the files apart.
std::string numbered(int n, std::size_t size) {
    std::string s = "file " + std::to_string(n) + " ";
    while (s.size() < size) s += s;
    return s.substr(0, size);
}

}  // namespace

class RealFaults : public FileOpsTest {
protected:
    void TearDown() override {
        FileOpsTest::TearDown();
        if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
    }
    // Host path below the small drive's root.
    std::string small(const std::string& relative = "") const { return mounted_ + "/" + relative; }
    // Drive F: on a new tmpfs of `size`; false when this process may not mount one.
    bool MountSmallDrive(const char* size) {
        const std::string dir = home() + "/tmpfs";
        std::filesystem::create_directories(dir);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0) return false;
        mounted_ = dir;
        std::filesystem::create_symlink(dir, home() + "/dosdevices/f:");
        dos::reset();
        return true;
    }

private:
    std::string mounted_;
};

TEST_F(RealFaults, AFullDiskKeepsEverySourceWholeAndLeavesNoPartialTarget) {
    if (!MountSmallDrive("1m")) GTEST_SKIP() << "no tmpfs can be mounted here (it takes root), so no real disk fills up";
    const char* names[] = {"A.TXT", "BIG.DAT", "Z.TXT"};  // BIG.DAT cannot fit, the others can
    const std::size_t sizes[] = {300000, 3000000, 300000};
    for (int key : {'C', 'M'}) {
        const std::string dir = std::string("W") + static_cast<char>(key);
        for (int n = 0; n < 3; ++n) makeFile('D', dir + "/SRC/" + names[n], numbered(n, sizes[n]));
        for (const auto& e : std::filesystem::directory_iterator(small())) std::filesystem::remove_all(e.path());
        Open(("D:\\" + dir).c_str());
        PutCursorOn("SRC");
        owltest::Script script;
        answerLine(script, "F:\\");
        Press(key);
        EXPECT_TRUE(script.Errors().empty());
        for (int n = 0; n < 3; ++n) {
            const std::string source = path('D', dir + "/SRC/" + names[n]), target = small(std::string("SRC/") + names[n]);
            EXPECT_TRUE(exists(source) || exists(target)) << dir << " " << names[n];
            if (exists(source)) {
                EXPECT_EQ(readFile(source), numbered(n, sizes[n])) << dir << " " << names[n];
            }
            if (exists(target)) {
                EXPECT_EQ(readFile(target), numbered(n, sizes[n])) << dir << " " << names[n];
            }
        }
        EXPECT_FALSE(exists(small("SRC/BIG.DAT"))) << dir;  // no part of what did not fit
        EXPECT_TRUE(exists(path('D', dir + "/SRC/BIG.DAT"))) << dir;
    }
}

// Another program renames and deletes the sources and creates files under
// the targets' names while the copy runs: nothing crashes, no file of the
// other program is overwritten, and what was copied is whole.
TEST_F(RealFaults, AnotherProgramChangingFilesDuringACopyNeverLosesItsFiles) {
    constexpr int Files = 200;
    constexpr std::size_t Size = 64 * 1024;
    auto name = [](int i) {
        char n[16];
        std::snprintf(n, sizeof n, "F%03d.DAT", i);
        return std::string(n);
    };
    for (int i = 0; i < Files; ++i) makeFile('D', "W/" + name(i), numbered(i, Size));
    makeDir('E', "DST");
    Open("D:\\W");
    for (std::int32_t i = 0; i < window->count; ++i)
        if (window->entries.at(i).name[0] == 'F') window->entries.at(i).attr |= TFname::Marked;

    std::atomic<bool> done{false};
    std::set<std::string> theirs, deleted;
    std::thread other([&] {
        for (int round = 0; !done; ++round) {
            for (int i = Files - 1; i >= 0 && !done; --i) {
                const std::string n = name((i + round * 37) % Files);
                const std::string target = path('E', "DST/" + n);
                if (i % 3 == 0) {
                    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                    if (fd >= 0) {
                        const bool whole = ::write(fd, "theirs", 6) == 6;
                        ::close(fd);
                        if (whole) theirs.insert(n);
                    }
                }
                const std::string source = path('D', "W/" + n), aside = path('D', "W/" + n + ".ASIDE");
                if (i % 17 == 0 && ::unlink(source.c_str()) == 0) deleted.insert(n);
                if (::rename(source.c_str(), aside.c_str()) == 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                    ::rename(aside.c_str(), source.c_str());
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
    });
    owltest::Script script;
    answerLine(script, "E:\\DST");
    Press('C');  // File Exist and Debug Box find no answer: they end as closed, each stopping its own name
    done = true;
    other.join();

    for (const auto& e : std::filesystem::directory_iterator(path('E', "DST"))) {
        const std::string n = e.path().filename().string();
        ASSERT_EQ(n.size(), 8u) << n;  // only the files' own names: nothing temporary
        const int i = std::stoi(n.substr(1, 3));
        const std::string content = readFile(e.path().string());
        if (theirs.count(n)) {
            EXPECT_EQ(content, "theirs") << n;
        } else {
            EXPECT_EQ(content, numbered(i, Size)) << n;
        }
    }
    for (int i = 0; i < Files; ++i) {
        if (deleted.count(name(i))) continue;
        EXPECT_EQ(readFile(path('D', "W/" + name(i))), numbered(i, Size)) << name(i);
    }
}
