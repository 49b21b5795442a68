#include "platform/dos/dos.h"
#include "platform/dos/faults.h"
#include "support/temp_drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

class Entries : public TempDrives {};

TEST_F(Entries, MakeAndRemoveDirectory) {
    makeFile('D', "full/x.txt");
    makeFile('D', "file.txt");
    ASSERT_EQ(0, dos::mkdir("D:\\NEW"));
    EXPECT_TRUE(exists(path('D', "NEW")));
    struct Case {
        int (*op)(const char*);
        const char* path;
        int error;
    } cases[] = {
        {dos::mkdir, "D:\\NEW", dos::AccessDenied},       {dos::mkdir, "D:\\new", dos::AccessDenied},
        {dos::mkdir, "D:\\FILE.TXT", dos::AccessDenied},  {dos::mkdir, "D:\\NO\\SUB", dos::PathNotFound},
        {dos::mkdir, "D:\\", dos::AccessDenied},          {dos::rmdir, "D:\\FULL", dos::AccessDenied},
        {dos::rmdir, "D:\\NONE", dos::PathNotFound},      {dos::rmdir, "D:\\FILE.TXT", dos::PathNotFound},
        {dos::rmdir, "D:\\", dos::AccessDenied},          {dos::unlink, "D:\\NEW", dos::AccessDenied},
        {dos::unlink, "D:\\NONE.TXT", dos::FileNotFound}, {dos::unlink, "D:\\NO\\X.TXT", dos::PathNotFound},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error, c.op(c.path)) << c.path;
    EXPECT_TRUE(exists(path('D', "full/x.txt")));

    // The current directory of any drive cannot be removed.
    ASSERT_EQ(0, dos::chdir("D:\\NEW"));
    EXPECT_EQ(dos::CurrentDirectory, dos::rmdir("D:\\NEW"));
    ASSERT_EQ(0, dos::chdir("D:\\"));
    EXPECT_EQ(0, dos::rmdir("D:\\NEW"));
    EXPECT_FALSE(exists(path('D', "NEW")));
    EXPECT_EQ(0, dos::unlink("D:\\FULL\\X.TXT"));
    EXPECT_EQ(0, dos::rmdir("D:\\FULL"));
}

TEST_F(Entries, RenameRules) {
    makeFile('D', "a.txt", "a");
    makeFile('D', "b.txt", "b");
    makeDir('D', "sub");
    makeFile('E', "e.txt");
    EXPECT_EQ(dos::NotSameDevice, dos::rename("D:\\A.TXT", "E:\\A.TXT"));
    EXPECT_EQ(dos::AccessDenied, dos::rename("D:\\A.TXT", "D:\\B.TXT"));
    EXPECT_EQ(dos::AccessDenied, dos::rename("D:\\A.TXT", "D:\\b.txt"));
    EXPECT_EQ(dos::FileNotFound, dos::rename("D:\\NONE.TXT", "D:\\C.TXT"));
    EXPECT_EQ(dos::AccessDenied, dos::rename("D:\\A.TXT", "D:\\BAD*.TXT"));
    EXPECT_EQ(dos::AccessDenied, dos::rename("D:\\SUB", "D:\\SUB\\INSIDE"));
    EXPECT_EQ("b", readFile(path('D', "b.txt")));
    // Across directories of one drive, and a directory too.
    ASSERT_EQ(0, dos::rename("D:\\A.TXT", "D:\\SUB\\MOVED.TXT"));
    EXPECT_EQ("a", readFile(path('D', "sub/MOVED.TXT")));
    EXPECT_FALSE(exists(path('D', "a.txt")));
    ASSERT_EQ(0, dos::rename("D:\\SUB", "D:\\SUB2"));
    EXPECT_TRUE(exists(path('D', "SUB2/MOVED.TXT")));
    // A current directory inside a renamed directory goes along.
    makeDir('D', "top/inner");
    ASSERT_EQ(0, dos::chdir("D:\\TOP\\INNER"));
    ASSERT_EQ(0, dos::rename("D:\\TOP", "D:\\TOP2"));
    char buf[81];
    ASSERT_EQ(0, dos::getcurdir(4, buf, sizeof buf));
    EXPECT_STREQ("TOP2\\INNER", buf);
    unsigned a;
    EXPECT_EQ(dos::FileNotFound, dos::getfileattr("D:\\A.TXT", &a));
    EXPECT_EQ(0, dos::getfileattr("D:\\SUB2\\MOVED.TXT", &a));
}

TEST_F(Entries, LinksAreFollowedButNeverDeletedThrough) {
    std::string target = makeFile('E', "target.txt", "precious");
    makeFile('E', "tdir/inner.txt", "inner");
    ASSERT_EQ(0, ::symlink(target.c_str(), path('D', "link.txt").c_str()));
    ASSERT_EQ(0, ::symlink(path('E', "tdir").c_str(), path('D', "ldir").c_str()));
    ASSERT_EQ(0, ::symlink("/nonexistent/x", path('D', "dangle").c_str()));
    unsigned a = 0;
    ASSERT_EQ(0, dos::getfileattr("D:\\LDIR", &a));
    EXPECT_EQ(dos::Directory, a & dos::Directory);
    EXPECT_TRUE(dos::isLink("D:\\LDIR"));
    EXPECT_TRUE(dos::isLink("D:\\LINK.TXT"));
    EXPECT_FALSE(dos::isLink("E:\\TDIR"));
    EXPECT_FALSE(dos::isLink("D:\\NONE"));
    ASSERT_EQ(0, dos::chdir("D:\\LDIR"));  // entering follows the link
    ASSERT_EQ(0, dos::chdir("D:\\"));
    dos::find_t rec;
    ASSERT_EQ(0, dos::findfirst("D:\\LINK.TXT", 0x37, &rec));
    std::uint64_t size = rec.size;  // a packed field: copied before comparing
    EXPECT_EQ(8u, size);  // the listing shows the target

    EXPECT_EQ(0, dos::unlink("D:\\LINK.TXT"));
    EXPECT_FALSE(exists(path('D', "link.txt")));
    EXPECT_EQ("precious", readFile(target));
    EXPECT_EQ(0, dos::unlink("D:\\DANGLE"));
    EXPECT_FALSE(exists(path('D', "dangle")));
    // Removing a linked directory removes the link, never what it points to.
    EXPECT_EQ(0, dos::rmdir("D:\\LDIR"));
    EXPECT_FALSE(exists(path('D', "ldir")));
    EXPECT_EQ("inner", readFile(path('E', "tdir/inner.txt")));
}

TEST_F(Entries, SpecialFilesNeverBlock) {
    ASSERT_EQ(0, ::mkfifo(path('D', "pipe").c_str(), 0666));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(dos::HFILE_ERROR, dos::_lopen("D:\\PIPE", dos::OF_READ));
    EXPECT_EQ(dos::AccessDenied, dos::lastError());
    EXPECT_EQ(dos::HFILE_ERROR, dos::_lopen("D:\\PIPE", dos::OF_WRITE));
    EXPECT_EQ(nullptr, dos::fopen("D:\\PIPE", "rb"));
    EXPECT_EQ(dos::HFILE_ERROR, dos::_lcreat("D:\\PIPE", 0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(dos::HFILE_ERROR, dos::_lopen("D:\\", dos::OF_READ));
}

TEST_F(Entries, Handles) {
    dos::HFILE h = dos::_lcreat("D:\\DATA.BIN", 0);
    ASSERT_NE(dos::HFILE_ERROR, h);
    EXPECT_EQ(10u, dos::_lwrite(h, "0123456789", 10));
    EXPECT_EQ(4, dos::_llseek(h, 4, 0));
    char buf[16] = {};
    EXPECT_EQ(3u, dos::_lread(h, buf, 3));
    EXPECT_STREQ("456", buf);
    EXPECT_EQ(10, dos::_llseek(h, 0, 2));
    EXPECT_EQ(8, dos::_llseek(h, -2, 1));
    EXPECT_EQ(0u, dos::_lwrite(h, "", 0));  // sets the end of the file here
    ASSERT_EQ(0, dos::setftime(h, dos::dosDate(2001, 2, 3), dos::dosTime(4, 5, 6)));
    std::uint16_t d = 0, t = 0;
    ASSERT_EQ(0, dos::getftime(h, &d, &t));
    EXPECT_EQ(dos::dosDate(2001, 2, 3), d);
    EXPECT_EQ(dos::dosTime(4, 5, 6), t);
    // A write moves the time on again.
    ASSERT_EQ(8, dos::_llseek(h, 0, 2));
    ASSERT_EQ(2u, dos::_lwrite(h, "89", 2));
    ASSERT_EQ(0, dos::getftime(h, &d, &t));
    EXPECT_NE(dos::dosDate(2001, 2, 3), d);
    ASSERT_EQ(0, dos::setftime(h, dos::dosDate(2001, 2, 3), dos::dosTime(4, 5, 6)));
    EXPECT_EQ(0, dos::_lclose(h));
    EXPECT_EQ("0123456789", readFile(path('D', "DATA.BIN")));
    dos::find_t rec;
    ASSERT_EQ(0, dos::findfirst("D:\\DATA.BIN", 0, &rec));
    std::uint16_t foundDate = rec.wr_date, foundTime = rec.wr_time;
    EXPECT_EQ(dos::dosDate(2001, 2, 3), foundDate);
    EXPECT_EQ(dos::dosTime(4, 5, 6), foundTime);

    EXPECT_EQ(dos::HFILE_ERROR, dos::_lclose(h));
    EXPECT_EQ(static_cast<unsigned>(-1), dos::_lread(h, buf, 1));
    EXPECT_EQ(dos::InvalidHandle, dos::lastError());
    EXPECT_EQ(static_cast<unsigned>(-1), dos::_lwrite(12345, buf, 1));
    // _lcreat truncates an existing file.
    h = dos::_lcreat("D:\\data.bin", 0);
    ASSERT_NE(dos::HFILE_ERROR, h);
    dos::_lclose(h);
    EXPECT_EQ("", readFile(path('D', "DATA.BIN")));
    EXPECT_EQ(dos::HFILE_ERROR, dos::_lopen("D:\\NONE.BIN", dos::OF_READ));
    EXPECT_EQ(dos::FileNotFound, dos::lastError());

    // A file that grows while it is open to read is read to its new end.
    makeFile('D', "grow.txt", "0123456789");
    h = dos::_lopen("D:\\GROW.TXT", dos::OF_READ);
    ASSERT_NE(dos::HFILE_ERROR, h);
    char got[32] = {};
    EXPECT_EQ(4u, dos::_lread(h, got, 4));
    makeFile('D', "grow.txt", "0123456789ABC");
    EXPECT_EQ(9u, dos::_lread(h, got, sizeof got));
    EXPECT_EQ("456789ABC", std::string(got, 9));
    EXPECT_EQ(0u, dos::_lread(h, got, sizeof got));
    EXPECT_EQ(2, dos::_llseek(h, 2, 0));
    EXPECT_EQ(11u, dos::_lread(h, got, sizeof got));
    dos::_lclose(h);

    // Its length: known from a read that ended where the open found the
    // end, asked again once the handle reads or moves on.
    makeFile('D', "len.txt", "0123456789");
    h = dos::_lopen("D:\\LEN.TXT", dos::OF_READ);
    ASSERT_NE(dos::HFILE_ERROR, h);
    EXPECT_EQ(10, dos::filelength(h));
    EXPECT_EQ(10u, dos::_lread(h, got, sizeof got));
    EXPECT_EQ(10, dos::filelength(h));
    makeFile('D', "len.txt", "01234");
    EXPECT_EQ(0u, dos::_lread(h, got, sizeof got));
    EXPECT_EQ(5, dos::filelength(h));
    makeFile('D', "len.txt", "0123456789");
    EXPECT_EQ(0, dos::_llseek(h, 0, 0));
    EXPECT_EQ(10u, dos::_lread(h, got, sizeof got));
    makeFile('D', "len.txt", "0123456789ABC");
    EXPECT_EQ(10, dos::_llseek(h, 10, 0));
    EXPECT_EQ(13, dos::filelength(h));
    EXPECT_EQ(3u, dos::_lread(h, got, sizeof got));
    EXPECT_EQ(13, dos::filelength(h));
    dos::_lclose(h);
}

TEST_F(Entries, InjectedFaults) {
    makeFile('D', "sub/x.txt", "x");
    makeFile('D', "sub/y.txt", "y");
    dos::faults::failPath("\\x.txt", dos::faults::Open | dos::faults::Delete, dos::AccessDenied);
    dos::faults::failPath("D:\\SUB", dos::faults::Find, dos::NotReady);
    dos::faults::failPath("\\NEW", dos::faults::MakeDir, dos::DiskFull);
    EXPECT_EQ(dos::HFILE_ERROR, dos::_lopen("D:\\SUB\\X.TXT", dos::OF_READ));
    EXPECT_EQ(dos::AccessDenied, dos::lastError());
    EXPECT_EQ(dos::AccessDenied, dos::unlink("D:\\SUB\\X.TXT"));
    EXPECT_TRUE(exists(path('D', "sub/x.txt")));
    dos::HFILE h = dos::_lopen("D:\\SUB\\Y.TXT", dos::OF_READ);
    EXPECT_NE(dos::HFILE_ERROR, h);
    dos::_lclose(h);
    dos::find_t rec;
    EXPECT_EQ(dos::NotReady, dos::findfirst("D:\\SUB\\*.*", 0x37, &rec));
    EXPECT_EQ(dos::DiskFull, dos::mkdir("D:\\NEW"));

    dos::faults::failWritesAfter(5);
    h = dos::_lcreat("D:\\OUT.BIN", 0);
    ASSERT_NE(dos::HFILE_ERROR, h);
    EXPECT_EQ(3u, dos::_lwrite(h, "abc", 3));
    EXPECT_EQ(static_cast<unsigned>(-1), dos::_lwrite(h, "defg", 4));
    EXPECT_EQ(dos::DiskFull, dos::lastError());
    dos::_lclose(h);

    dos::faults::clear();
    EXPECT_EQ(0, dos::unlink("D:\\SUB\\X.TXT"));
    EXPECT_EQ(0, dos::mkdir("D:\\NEW"));
}

}  // namespace
