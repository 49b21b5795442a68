#include "platform/dos/dos.h"
#include "platform/dos/faults.h"
#include "support/temp_drives.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

class Attributes : public TempDrives {
protected:
    bool xattrsWork() {
        std::string p = makeFile('E', "probe");
        bool ok = ::setxattr(p.c_str(), "user.DOSATTRIB", "0x20", 4, 0) == 0;
        ::unlink(p.c_str());
        return ok;
    }
    unsigned attr(const std::string& dosPath) {
        unsigned a = 0xFFFF;
        EXPECT_EQ(0, dos::getfileattr(dosPath.c_str(), &a)) << dosPath;
        return a;
    }
    std::string stored(const std::string& hostPath) {
        char buf[32];
        ssize_t n = ::getxattr(hostPath.c_str(), "user.DOSATTRIB", buf, sizeof buf);
        return n < 0 ? "" : std::string(buf, static_cast<std::size_t>(n));
    }
};

TEST_F(Attributes, FromTheHostEntry) {
    makeFile('D', "plain.txt");
    makeFile('D', ".profile");
    makeDir('D', "dir");
    makeDir('D', ".git");
    ::chmod(makeFile('D', "ro.txt").c_str(), 0444);
    ::mkfifo(path('D', "pipe").c_str(), 0666);
    struct Case {
        const char* dos;
        unsigned attr;
    } cases[] = {
        {"D:\\PLAIN.TXT", dos::Archive},
        {"D:\\PROFIL~1", dos::Archive | dos::Hidden},
        {"D:\\DIR", dos::Directory},
        {"D:\\GIT~1", dos::Directory | dos::Hidden},
        {"D:\\RO.TXT", dos::Archive | dos::ReadOnly},
        {"D:\\PIPE", dos::System},
    };
    for (const Case& c : cases) EXPECT_EQ(c.attr, attr(c.dos)) << c.dos;
}

TEST_F(Attributes, StoredBitsAndAttributeZero) {
    if (!xattrsWork()) GTEST_SKIP() << "no user extended attributes here";
    std::string f = makeFile('D', "a.txt");
    ::setxattr(f.c_str(), "user.DOSATTRIB", "0x6", 3, 0);
    EXPECT_EQ(dos::Hidden | dos::System, attr("D:\\A.TXT"));

    ASSERT_EQ(0, dos::setfileattr("D:\\A.TXT", dos::ReadOnly | dos::Hidden | dos::Archive));
    EXPECT_EQ(dos::ReadOnly | dos::Hidden | dos::Archive, attr("D:\\A.TXT"));
    EXPECT_EQ("0x22", stored(f));
    struct stat st;
    ::stat(f.c_str(), &st);
    EXPECT_EQ(0u, st.st_mode & 0222);

    // Attribute 0 is kept, and DOS still finds such an entry (it is normal).
    ASSERT_EQ(0, dos::setfileattr("D:\\A.TXT", 0));
    EXPECT_EQ(0u, attr("D:\\A.TXT"));
    dos::find_t rec;
    ASSERT_EQ(0, dos::findfirst("D:\\A.TXT", 0, &rec));
    EXPECT_EQ(0, rec.attrib);

    // Back to what the host entry gives anyway: nothing stays stored.
    ASSERT_EQ(0, dos::setfileattr("D:\\A.TXT", dos::Archive));
    EXPECT_EQ("", stored(f));
    EXPECT_EQ(dos::Archive, attr("D:\\A.TXT"));

    // A directory keeps its bits, read-only included, without losing the
    // host's write permission (DOS gives a directory's read-only no effect).
    std::string d = makeDir('D', "dir");
    ASSERT_EQ(0, dos::setfileattr("D:\\DIR", dos::Directory | dos::ReadOnly | dos::Hidden));
    EXPECT_EQ(dos::Directory | dos::ReadOnly | dos::Hidden, attr("D:\\DIR"));
    ::stat(d.c_str(), &st);
    EXPECT_NE(0u, st.st_mode & S_IWUSR);
    EXPECT_EQ(0, dos::mkdir("D:\\DIR\\INSIDE"));
    ASSERT_EQ(0, dos::setfileattr("D:\\DIR", dos::Directory));
    EXPECT_EQ("", stored(d));

    EXPECT_EQ(dos::AccessDenied, dos::setfileattr("D:\\A.TXT", dos::Directory));
    EXPECT_EQ(dos::AccessDenied, dos::setfileattr("D:\\A.TXT", dos::Volume));
    EXPECT_EQ(dos::FileNotFound, dos::setfileattr("D:\\NONE.TXT", dos::Archive));
}

TEST_F(Attributes, WithoutExtendedAttributesBitsLastForTheRun) {
    const std::string kept = makeFile('D', "kept.txt");
    const bool xattrs = ::setxattr(kept.c_str(), "user.DOSATTRIB", "0x22", 4, 0) == 0;
    dos::faults::refuseExtendedAttributes(true);
    std::string f = makeFile('D', "a.txt");
    ASSERT_EQ(0, dos::setfileattr("D:\\A.TXT", dos::Hidden | dos::System));
    EXPECT_EQ(dos::Hidden | dos::System, attr("D:\\A.TXT"));
    EXPECT_EQ("", stored(f));
    dos::find_t rec;
    EXPECT_NE(0, dos::findfirst("D:\\A.TXT", 0, &rec));  // hidden and system now
    ASSERT_EQ(0, dos::findfirst("D:\\A.TXT", dos::Hidden | dos::System, &rec));
    EXPECT_EQ(dos::Archive, attr("D:\\KEPT.TXT"));  // such a file system holds none
    // Where they are held again, what is stored is read again.
    dos::faults::refuseExtendedAttributes(false);
    if (xattrs) {
        EXPECT_EQ(dos::Hidden | dos::Archive, attr("D:\\KEPT.TXT"));
    }
}

TEST_F(Attributes, ReadOnlyRules) {
    makeFile('D', "ro.txt", "keep");
    ASSERT_EQ(0, dos::setfileattr("D:\\RO.TXT", dos::ReadOnly | dos::Archive));
    EXPECT_EQ(dos::AccessDenied, dos::unlink("D:\\RO.TXT"));
    EXPECT_EQ(dos::HFILE_ERROR, dos::_lopen("D:\\RO.TXT", dos::OF_WRITE));
    EXPECT_EQ(dos::AccessDenied, dos::lastError());
    EXPECT_EQ(dos::HFILE_ERROR, dos::_lopen("D:\\RO.TXT", dos::OF_READWRITE));
    EXPECT_EQ(dos::HFILE_ERROR, dos::_lcreat("D:\\RO.TXT", 0));
    EXPECT_EQ(dos::AccessDenied, dos::lastError());
    EXPECT_EQ(dos::AccessDenied, dos::access("D:\\RO.TXT", 2));
    EXPECT_EQ(0, dos::access("D:\\RO.TXT", 4));
    EXPECT_EQ("keep", readFile(path('D', "ro.txt")));
    dos::HFILE h = dos::_lopen("D:\\RO.TXT", dos::OF_READ);
    ASSERT_NE(dos::HFILE_ERROR, h);
    dos::_lclose(h);
    // A read-only file may be renamed, and deleted once the bit is cleared.
    ASSERT_EQ(0, dos::rename("D:\\RO.TXT", "D:\\RO2.TXT"));
    ASSERT_EQ(0, dos::setfileattr("D:\\RO2.TXT", dos::Archive));
    EXPECT_EQ(0, dos::unlink("D:\\RO2.TXT"));
    EXPECT_FALSE(exists(path('D', "RO2.TXT")));
}

// A link's attributes are its own: reading and setting them never reaches
// what it points to. The host keeps no mode and no user extended attributes
// on a link, so its bits last for the run; writing through it still obeys
// the target's read-only.
TEST_F(Attributes, ALinkHasItsOwnAttributes) {
    const bool xattrs = xattrsWork();
    const std::string target = makeFile('E', "target.txt", "precious");
    const std::string tdir = makeDir('E', "tdir");
    if (xattrs) {
        ASSERT_EQ(0, ::setxattr(target.c_str(), "user.DOSATTRIB", "0x6", 3, 0));
        ASSERT_EQ(0, ::setxattr(tdir.c_str(), "user.DOSATTRIB", "0x2", 3, 0));
    }
    ASSERT_EQ(0, ::chmod(target.c_str(), 0444));
    ASSERT_EQ(0, ::symlink(target.c_str(), path('D', "link.txt").c_str()));
    ASSERT_EQ(0, ::symlink(tdir.c_str(), path('D', "ldir").c_str()));
    const std::string targetStored = stored(target), tdirStored = stored(tdir);
    auto targetUntouched = [&](const char* after) {
        struct stat st;
        ASSERT_EQ(0, ::stat(target.c_str(), &st));
        EXPECT_EQ(0444u, st.st_mode & 07777) << after;
        EXPECT_EQ(targetStored, stored(target)) << after;
        EXPECT_EQ(tdirStored, stored(tdir)) << after;
        EXPECT_EQ("precious", readFile(target)) << after;
    };

    // As found: a link to a file is a plain archived file, a link to a
    // directory a plain directory, whatever the targets carry.
    EXPECT_EQ(dos::Archive, attr("D:\\LINK.TXT"));
    EXPECT_EQ(dos::Directory, attr("D:\\LDIR"));
    dos::find_t rec;
    ASSERT_EQ(0, dos::findfirst("D:\\LINK.TXT", 0, &rec));
    EXPECT_EQ(dos::Archive, rec.attrib);
    ASSERT_EQ(0, dos::findfirst("D:\\LDIR", dos::Directory, &rec));
    EXPECT_EQ(dos::Directory, rec.attrib);

    struct Step {
        const char* path;
        unsigned set;
    } steps[] = {
        {"D:\\LINK.TXT", dos::Hidden | dos::System | dos::Archive},
        {"D:\\LINK.TXT", dos::ReadOnly | dos::Archive},
        {"D:\\LINK.TXT", dos::Archive},
        {"D:\\LDIR", dos::Directory | dos::ReadOnly | dos::System},
        {"D:\\LDIR", dos::Directory},
    };
    for (const Step& s : steps) {
        ASSERT_EQ(0, dos::setfileattr(s.path, s.set)) << s.path << " " << s.set;
        EXPECT_EQ(s.set, attr(s.path)) << s.path;
        targetUntouched(s.path);
    }
    // The link's read-only keeps the link; writing through it obeys the target.
    ASSERT_EQ(0, dos::setfileattr("D:\\LINK.TXT", dos::ReadOnly | dos::Archive));
    EXPECT_EQ(dos::AccessDenied, dos::unlink("D:\\LINK.TXT"));
    ASSERT_EQ(0, dos::setfileattr("D:\\LINK.TXT", dos::Archive));
    EXPECT_EQ(dos::HFILE_ERROR, dos::_lopen("D:\\LINK.TXT", dos::OF_WRITE));
    EXPECT_EQ(dos::AccessDenied, dos::lastError());
    EXPECT_EQ(0, dos::unlink("D:\\LINK.TXT"));
    EXPECT_EQ(0, dos::rmdir("D:\\LDIR"));
    EXPECT_FALSE(exists(path('D', "link.txt")));
    EXPECT_FALSE(exists(path('D', "ldir")));
    targetUntouched("the links removed");
}

// Host time to DOS words, second by second across both changes of the
// clock, the limits and back: each as the local time gives it, however
// the seconds before were converted.
TEST(DosTime, ToWordsSecondBySecondAcrossDaylightSaving) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    std::uint16_t date = 0, time = 0;
    dos::dosDateTime(1711846800 - 130, &date, &time);  // the first second, in the zone before
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    // 2024-03-31 01:00 and 2024-10-27 01:00 UTC, the first second of 2108
    // local, and a time before 1980.
    for (std::time_t change : {std::time_t{1711846800}, std::time_t{1729990800}, std::time_t{4354819200 - 3600},
                               std::time_t{315532800 - 3600}}) {
        for (std::time_t t = change - 130; t <= change + 130; ++t) {
            struct tm local {};
            ASSERT_TRUE(::localtime_r(&t, &local));
            std::uint16_t wantDate, wantTime;
            if (local.tm_year < 80) {
                wantDate = dos::dosDate(1980, 1, 1);
                wantTime = 0;
            } else if (local.tm_year > 207) {
                wantDate = dos::dosDate(2107, 12, 31);
                wantTime = dos::dosTime(23, 59, 58);
            } else {
                wantDate = dos::dosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
                wantTime = dos::dosTime(local.tm_hour, local.tm_min, local.tm_sec);
            }
            dos::dosDateTime(t, &date, &time);
            ASSERT_EQ(wantDate, date) << t;
            ASSERT_EQ(wantTime, time) << t;
        }
    }
    if (old) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

// DOS words to host time in a zone with daylight saving: the instant whose
// local time the words give, found as mktime would find it, around both
// changes of the clock and for words that name no day.
TEST(DosTime, ToHostTimeAcrossDaylightSaving) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    struct Case {
        int year, month, day, hour, minute, second;
    } cases[] = {
        {2001, 2, 3, 4, 5, 6},     {2024, 7, 1, 12, 0, 0},   {2024, 3, 31, 1, 59, 58},
        {2024, 3, 31, 2, 30, 0},   {2024, 3, 31, 3, 0, 0},   {2024, 10, 27, 1, 59, 58},
        {2024, 10, 27, 2, 30, 0},  {2024, 10, 27, 3, 0, 0},  {1980, 1, 1, 0, 0, 0},
        {2107, 12, 31, 23, 59, 58}, {2024, 2, 30, 10, 0, 0}, {2024, 0, 0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) + " "
                     + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        const std::uint16_t date = static_cast<std::uint16_t>(((c.year - 1980) << 9) | (c.month << 5) | c.day);
        const std::uint16_t time = dos::dosTime(c.hour, c.minute, c.second);
        const std::time_t got = dos::fromDosDateTime(date, time);
        const std::time_t expected = TempDrivesScope::localTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
        // Twice-seen local times (the hour after the autumn change) may be
        // either instant; anything else is exactly mktime's.
        struct tm local {};
        ASSERT_TRUE(::localtime_r(&got, &local));
        if (got != expected) {
            EXPECT_EQ(3600, std::labs(static_cast<long>(got - expected)));
            EXPECT_EQ(c.hour, local.tm_hour);
            EXPECT_EQ(c.minute, local.tm_min);
            EXPECT_EQ(c.day, local.tm_mday);
        }
    }
    if (old) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace
