// The frame's status line: the host entry under the active window's cursor,
// described in full beside its 8.3 listing.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "listing/entry_status.h"
#include "listing/file_window_fixture.h"

namespace {

class StatusLine : public FileWindowTest {
protected:
    void SetUp() override {
        FileWindowTest::SetUp();
        ShowStatusLine(frame, TRUE);
    }

    static std::string me() {
        const passwd* pw = ::getpwuid(::getuid());
        return pw ? pw->pw_name : std::to_string(::getuid());
    }
    // The status line once its pending update (kept back a little, so that
    // a burst of keys costs one) has come.
    std::string status() {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        owltest::ProcessEvents();
        return GetStatusLineText(frame);
    }
    // Moves the cursor with Down from the first entry to the entry the host
    // name is listed as.
    void cursorTo(TFileWindow* w, const std::string& hostDir, const std::string& hostName) {
        const int i = indexOf(w, dos::dosName(hostDir, hostName).c_str());
        ASSERT_GE(i, 0) << hostName;
        while (w->cursor < i) key(w, VK_DOWN);
        while (w->cursor > i) key(w, VK_UP);
    }
};

TEST_F(StatusLine, ShowsTheHostEntryInFullWhateverItsAlias) {
    const std::string dir = makeDir('D', "LONG");
    const std::string longName = "Quarterly report \xE2\x9C\x93 2024-final.tar.gz";  // U+2713: no Shift JIS
    const std::string report = makeFile('D', "LONG/" + longName, std::string(1234567, 'x'),
                                        localTime(2001, 2, 3, 4, 5, 6));
    ::chmod(report.c_str(), 0640);
    ASSERT_EQ(::symlink(longName.c_str(), (dir + "/latest").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (dir + "/broken link").c_str()), 0);
    const std::string sparse = dir + "/big.img";
    const int fd = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 3221225472LL), 0);  // 3 GiB, sparse
    ::close(fd);
    TempDrivesScope::setMtime(sparse, localTime(2026, 12, 31, 23, 59, 58));
    makeDir('D', "LONG/Sub Folder", localTime(1999, 9, 9, 9, 9, 9));
    ::chmod((dir + "/Sub Folder").c_str(), 0750);

    auto* w = open("D:\\LONG");
    const std::string owner = me();
    struct Case {
        std::string hostName, want;
    } cases[] = {
        {longName, longName + "  1,234,567  2001-02-03 04:05:06  -rw-r----- " + owner},
        {"latest", "latest -> " + longName + "  1,234,567  2001-02-03 04:05:06  -rw-r----- " + owner},
        {"big.img", "big.img  3,221,225,472  2026-12-31 23:59:58  -rw-r--r-- " + owner},
        {"Sub Folder", "Sub Folder  <DIR>  1999-09-09 09:09:09  drwxr-x--- " + owner},
    };
    for (const Case& c : cases) {
        cursorTo(w, dir, c.hostName);
        EXPECT_EQ(status(), c.want);
    }
    // A dangling link is described by itself.
    cursorTo(w, dir, "broken link");
    EXPECT_EQ(status().rfind("broken link -> nowhere  0  ", 0), 0u) << status();
    EXPECT_NE(status().find("  lrwxrwxrwx " + owner), std::string::npos);
}

TEST_F(StatusLine, FollowsTheCursorAndTheListingOfTheActiveWindowOnly) {
    makeFile('D', "TWO/first file.txt", "1");
    makeFile('D', "TWO/second file.txt", "22");
    auto* w = open("D:\\TWO");
    key(w, VK_DOWN);
    const std::string onSecond = status();
    ASSERT_FALSE(onSecond.empty());
    key(w, VK_UP);
    EXPECT_NE(status(), onSecond);

    // A second window takes the line over; the first one, inactive, leaves it.
    makeFile('E', "ONLY.TXT", "333");
    auto* other = open("E:\\");
    EXPECT_EQ(status().rfind("ONLY.TXT  3  ", 0), 0u) << status();
    InvalidateRect(w, nullptr, FALSE);
    owltest::Grab(w);
    EXPECT_EQ(status().rfind("ONLY.TXT", 0), 0u);
    (void)other;
}

TEST_F(StatusLine, HiddenLineIsNeitherShownNorWritten) {
    makeFile('D', "H/file.txt", "1");
    ShowStatusLine(frame, FALSE);
    auto* w = open("D:\\H");
    key(w, VK_DOWN);
    EXPECT_FALSE(IsStatusLineShown(frame));
    EXPECT_EQ(status(), "");
}

TEST(GroupDigits, ThousandsAreSeparated) {
    const struct {
        unsigned long long n;
        const char* want;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"},
                 {3221225472ULL, "3,221,225,472"}, {18446744073709551615ULL, "18,446,744,073,709,551,615"}};
    for (const auto& c : cases) EXPECT_EQ(GroupDigits(c.n), c.want) << c.n;
}

}  // namespace
