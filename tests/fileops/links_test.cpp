// Symbolic links through Delete and Move: the link goes (or moves), what it
// points to stays exactly as it was, mode and stored attributes included.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

#include "fileops_fixture.h"

namespace {

std::string storedBits(const std::string& hostPath) {
    char buf[32];
    const ssize_t n = ::getxattr(hostPath.c_str(), "user.DOSATTRIB", buf, sizeof buf);
    return n < 0 ? "" : std::string(buf, static_cast<std::size_t>(n));
}

bool isLink(const std::string& hostPath) {
    struct stat st;
    return ::lstat(hostPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

class Links : public FileOpsTest {};

TEST_F(Links, DeleteAndMoveTakeTheLinkAndLeaveTheTarget) {
    struct Case {
        const char* what;
        int key;
        char destDrive;  // 0: no destination
    } cases[] = {
        {"delete", 'D', 0},
        {"move on the drive", 'M', 'D'},
        {"move to another drive", 'M', 'E'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = std::string("W") + static_cast<char>('0' + (&c - cases));
        // A read-only, hidden and system target file; a hidden directory
        // holding a file. Both outside the window's directory.
        const std::string target = makeFile('C', dir + "/T/TARGET.TXT", "precious");
        const std::string tdir = makeDir('C', dir + "/T/TDIR");
        makeFile('C', dir + "/T/TDIR/INNER.TXT", "inner");
        ::setxattr(target.c_str(), "user.DOSATTRIB", "0x6", 3, 0);
        ::setxattr(tdir.c_str(), "user.DOSATTRIB", "0x2", 3, 0);
        ASSERT_EQ(0, ::chmod(target.c_str(), 0444));
        const std::string targetBits = storedBits(target), tdirBits = storedBits(tdir);
        makeDir('D', dir);
        ASSERT_EQ(0, ::symlink(target.c_str(), path('D', dir + "/LINK.TXT").c_str()));
        ASSERT_EQ(0, ::symlink(tdir.c_str(), path('D', dir + "/LDIR").c_str()));
        // And a directory of the window that holds a link to it.
        makeDir('D', dir + "/REAL");
        ASSERT_EQ(0, ::symlink(tdir.c_str(), path('D', dir + "/REAL/INLINK").c_str()));
        if (c.destDrive) makeDir(c.destDrive, dir + "DST");

        Open(("D:\\" + dir).c_str());
        Mark({"LINK.TXT", "LDIR", "REAL"});
        owltest::Script script;
        if (c.key == 'D') {
            script.MessageBox(IDOK);  // delete the marked entries?
            script.MessageBox(IDOK);  // LDIR is a directory: delete it?
            script.MessageBox(IDOK);  // and REAL
        } else {
            const std::string dest = std::string(1, c.destDrive) + ":\\" + dir + "DST";
            script.Dialog([dest](owltest::DialogDriver& d) {
                d.SetText(ID_INPUT, dest.c_str());
                d.Click(IDOK);
            });
        }
        Press(c.key);
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(script.Pending(), 0u);

        // The links left the window's directory.
        EXPECT_FALSE(exists(path('D', dir + "/LINK.TXT")));
        EXPECT_FALSE(exists(path('D', dir + "/LDIR")));
        EXPECT_FALSE(exists(path('D', dir + "/REAL")));
        // What they pointed to is as it was.
        struct stat st;
        ASSERT_EQ(0, ::stat(target.c_str(), &st));
        EXPECT_EQ(0444u, st.st_mode & 07777);
        EXPECT_EQ(targetBits, storedBits(target));
        EXPECT_EQ(tdirBits, storedBits(tdir));
        EXPECT_EQ("precious", readFile(target));
        EXPECT_EQ("inner", readFile(tdir + "/INNER.TXT"));
        // A linked file moved on its drive stays a link; otherwise a move
        // takes copies of what the links show.
        if (c.destDrive == 'D') {
            EXPECT_TRUE(isLink(path('D', dir + "DST/LINK.TXT")));
            EXPECT_EQ("inner", readFile(path('D', dir + "DST/LDIR/INNER.TXT")));
            EXPECT_EQ("inner", readFile(path('D', dir + "DST/REAL/INLINK/INNER.TXT")));
        } else if (c.destDrive == 'E') {
            EXPECT_EQ("precious", readFile(path('E', dir + "DST/LINK.TXT")));
            EXPECT_EQ("inner", readFile(path('E', dir + "DST/LDIR/INNER.TXT")));
            EXPECT_EQ("inner", readFile(path('E', dir + "DST/REAL/INLINK/INNER.TXT")));
        }
    }
}
