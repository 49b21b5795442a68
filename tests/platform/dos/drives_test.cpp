#include "platform/dos/dos.h"
#include "support/temp_drives.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

class Drives : public TempDrives {};

std::string cwd() {
    char buf[81];
    if (dos::getcwd(buf, sizeof buf) != 0) return "<error>";
    return buf;
}

std::string hostCwd() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? buf : "";
}

TEST_F(Drives, StartOnTheDriveHoldingTheHostDirectory) {
    EXPECT_EQ("C:\\", cwd());
    makeDir('D', "work/deep");
    dos::reset();
    ASSERT_EQ(0, ::chdir(path('D', "work/deep").c_str()));
    dos::reset();
    EXPECT_EQ("D:\\WORK\\DEEP", cwd());
    // A directory seen by an alias; the host stays where it was.
    makeDir('E', "My Documents/sub");
    ASSERT_EQ(0, ::chdir(path('E', "My Documents/sub").c_str()));
    dos::reset();
    EXPECT_EQ("E:\\MYDOCU~1\\SUB", cwd());
    EXPECT_EQ(path('E', "My Documents/sub"), hostCwd());
    EXPECT_EQ(home() + "/drive_c/WINDOWS", dos::windowsDirectory());
    EXPECT_EQ(home(), dos::homeDirectory());
}

TEST_F(Drives, ChdirForms) {
    makeDir('D', "one/two");
    makeDir('C', "dos");
    struct Case {
        const char* path;
        const char* expect;  // cwd afterwards ("" = call fails, cwd unchanged)
    } cases[] = {
        {"\\DOS", "C:\\DOS"},     {"..", "C:\\"},        {"dos", "C:\\DOS"},
        {"\\.", "C:\\"},          {"C:\\dos\\", "C:\\DOS"}, {"\\NOPE", ""},
        {"..\\..", ""},           {"D:\\ONE\\TWO", "C:\\DOS"},  // another drive: current drive stays
    };
    for (const Case& c : cases) {
        std::string before = cwd();
        int e = dos::chdir(c.path);
        if (*c.expect) {
            EXPECT_EQ(0, e) << c.path;
            EXPECT_EQ(c.expect, cwd()) << c.path;
        } else {
            EXPECT_EQ(dos::PathNotFound, e) << c.path;
            EXPECT_EQ(before, cwd()) << c.path;
        }
    }
    char buf[81];
    ASSERT_EQ(0, dos::getcurdir(4, buf, sizeof buf));
    EXPECT_STREQ("ONE\\TWO", buf);
    unsigned drives = 0;
    ASSERT_EQ(0, dos::setdrive(4, &drives));
    EXPECT_EQ(26u, drives);
    EXPECT_EQ("D:\\ONE\\TWO", cwd());
    EXPECT_EQ(path('D', "one/two"), hostCwd());  // the host follows
    ASSERT_EQ(0, dos::chdir(".."));
    EXPECT_EQ(path('D', "one"), hostCwd());
    ASSERT_EQ(0, dos::chdir("two"));
    EXPECT_EQ(0, dos::chdir("C:.."));  // relative to C:'s own current directory
    ASSERT_EQ(0, dos::getcurdir(3, buf, sizeof buf));
    EXPECT_STREQ("", buf);
    unsigned d = 0;
    dos::getdrive(&d);
    EXPECT_EQ(4u, d);
}

TEST_F(Drives, Readiness) {
    dos::diskfree_t info{};
    EXPECT_EQ(0, dos::getdiskfree(4, &info));
    EXPECT_GT(info.total_clusters, 0u);
    EXPECT_EQ(512u, info.bytes_per_sector);
    EXPECT_TRUE(dos::driveReady(3));

    removeDrive('E');  // missing link
    EXPECT_FALSE(dos::driveReady(5));
    EXPECT_NE(0, dos::getdiskfree(5, &info));
    std::string dangling = home() + "/dosdevices/f:";
    ASSERT_EQ(0, ::symlink("/nonexistent/rukan", dangling.c_str()));
    EXPECT_FALSE(dos::driveReady(6));
    EXPECT_EQ(dos::NotReady, dos::getdiskfree(6, &info));
    unsigned drives = 0;
    EXPECT_NE(0, dos::setdrive(6, &drives));
    EXPECT_EQ(26u, drives);
    unsigned d = 0;
    dos::getdrive(&d);
    EXPECT_EQ(3u, d);
    // A drive added while running is seen at once.
    addDrive('G');
    EXPECT_TRUE(dos::driveReady(7));
}

TEST_F(Drives, PathLimit) {
    // 8-character components: C:\ + 8 x 9 = 75 characters fit, a 9th does not.
    std::string dosPath = "C:";
    std::string hostRel;
    for (int i = 0; i < 8; ++i) {
        dosPath += "\\ABCDEFG" + std::to_string(i);
        hostRel += std::string(hostRel.empty() ? "" : "/") + "ABCDEFG" + std::to_string(i);
    }
    makeDir('C', hostRel);
    EXPECT_EQ(74u, dosPath.size());
    ASSERT_EQ(0, dos::chdir(dosPath.c_str()));
    EXPECT_EQ(0, dos::mkdir("ABCDE"));  // 80 characters exactly
    dos::find_t rec;
    EXPECT_EQ(dos::NoMoreFiles, dos::findfirst("ABCDE\\*.*", 0x37 & ~0x10, &rec));  // may be listed
    EXPECT_EQ(dos::PathNotFound, dos::mkdir("ABCDEF"));  // 81
    EXPECT_FALSE(exists(path('C', hostRel + "/ABCDEF")));
    EXPECT_EQ(dos::AccessDenied, dos::mkdir("TOOLONGNAME"));  // never cut to TOOLONGN
    EXPECT_EQ(dos::AccessDenied, dos::mkdir("A*B"));
    EXPECT_EQ(dos::AccessDenied, dos::mkdir("A.B.C"));
}

}  // namespace
