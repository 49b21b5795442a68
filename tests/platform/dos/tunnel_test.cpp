#include "platform/dos/dos.h"
#include "support/temp_drives.h"

#include <string>

namespace {

class Tunnel : public TempDrives {
protected:
    // Copies a file the way the program does: open the source, create the
    // destination under the same DOS name, move the bytes.
    int copy(const std::string& from, const std::string& to) {
        dos::HFILE in = dos::_lopen(from.c_str(), dos::OF_READ);
        if (in == dos::HFILE_ERROR) return dos::lastError();
        dos::HFILE out = dos::_lcreat(to.c_str(), 0);
        if (out == dos::HFILE_ERROR) {
            dos::_lclose(in);
            return dos::lastError();
        }
        char buf[512];
        for (unsigned n; (n = dos::_lread(in, buf, sizeof buf)) > 0 && n != static_cast<unsigned>(-1);)
            dos::_lwrite(out, buf, n);
        dos::_lclose(in);
        dos::_lclose(out);
        return 0;
    }
};

TEST_F(Tunnel, CopiesAndMovesKeepLongNames) {
    makeFile('D', "My Report.pdf", "report");
    makeFile('D', "Photos 2024/beach.jpg", "sand");
    ASSERT_EQ("MYREPO~1.PDF", dos::dosName(path('D'), "My Report.pdf"));
    ASSERT_EQ("PHOTOS~1", dos::dosName(path('D'), "Photos 2024"));

    ASSERT_EQ(0, copy("D:\\MYREPO~1.PDF", "E:\\MYREPO~1.PDF"));
    EXPECT_EQ("report", readFile(path('E', "My Report.pdf")));
    EXPECT_FALSE(exists(path('E', "MYREPO~1.PDF")));
    EXPECT_EQ("MYREPO~1.PDF", dos::dosName(path('E'), "My Report.pdf"));

    std::string where;
    ASSERT_EQ(0, dos::hostPath("E:\\PHOTOS~1", where));  // what mkdir would make
    EXPECT_EQ(path('E', "Photos 2024"), where);
    ASSERT_EQ(0, dos::mkdir("E:\\PHOTOS~1"));
    EXPECT_TRUE(exists(path('E', "Photos 2024")));
    ASSERT_EQ(0, copy("D:\\PHOTOS~1\\BEACH.JPG", "E:\\PHOTOS~1\\BEACH.JPG"));
    // A plain name keeps its host spelling too (beach.jpg is seen as BEACH.JPG).
    EXPECT_EQ("sand", readFile(path('E', "Photos 2024/beach.jpg")));
    EXPECT_FALSE(exists(path('E', "Photos 2024/BEACH.JPG")));

    ASSERT_EQ(0, dos::mkdir("D:\\ARCHIVE"));
    ASSERT_EQ(0, dos::rename("D:\\MYREPO~1.PDF", "D:\\ARCHIVE\\MYREPO~1.PDF"));
    EXPECT_EQ("report", readFile(path('D', "ARCHIVE/My Report.pdf")));
    // A new name typed by the user is taken as given.
    ASSERT_EQ(0, dos::rename("D:\\ARCHIVE\\MYREPO~1.PDF", "D:\\ARCHIVE\\REPORT.PDF"));
    EXPECT_EQ("report", readFile(path('D', "ARCHIVE/REPORT.PDF")));
}

// Copies and moves keep the letter case of plain names, which a
// case-sensitive file system tells apart; names typed anew stay as given.
TEST_F(Tunnel, CopiesKeepTheSpellingOfPlainNames) {
    makeFile('D', "Makefile", "all:");
    makeFile('D', "src/main.c", "int main;");
    ASSERT_EQ(0, copy("D:\\MAKEFILE", "E:\\MAKEFILE"));
    EXPECT_EQ("all:", readFile(path('E', "Makefile")));
    EXPECT_FALSE(exists(path('E', "MAKEFILE")));

    // A directory found by a search and then made elsewhere, as a walk does.
    dos::find_t f;
    ASSERT_EQ(0, dos::findfirst("D:\\SRC", dos::Directory, &f));
    ASSERT_EQ(0, dos::mkdir("E:\\SRC"));
    EXPECT_TRUE(exists(path('E', "src")));
    ASSERT_EQ(0, copy("D:\\SRC\\MAIN.C", "E:\\SRC\\MAIN.C"));
    EXPECT_EQ("int main;", readFile(path('E', "src/main.c")));

    // Moved by renaming into another directory: the spelling goes along.
    ASSERT_EQ(0, dos::rename("D:\\MAKEFILE", "D:\\SRC\\MAKEFILE"));
    EXPECT_TRUE(exists(path('D', "src/Makefile")));
    // A name typed anew is taken as given.
    ASSERT_EQ(0, dos::mkdir("E:\\NEWDIR"));
    EXPECT_TRUE(exists(path('E', "NEWDIR")));
}

TEST_F(Tunnel, NeverReplacesAnotherEntryOfTheLongName) {
    makeFile('D', "My Report.pdf", "new");
    ASSERT_EQ("MYREPO~1.PDF", dos::dosName(path('D'), "My Report.pdf"));
    // On E the same long name is seen as MYREPO~2.PDF, since a plain
    // myrepo~1.pdf held ~1 when it was first listed; that one has gone since.
    makeFile('E', "myrepo~1.pdf", "plain");
    makeFile('E', "My Report.pdf", "old");
    ASSERT_EQ("MYREPO~2.PDF", dos::dosName(path('E'), "My Report.pdf"));
    ::unlink(path('E', "myrepo~1.pdf").c_str());

    ASSERT_EQ(0, copy("D:\\MYREPO~1.PDF", "E:\\MYREPO~1.PDF"));
    EXPECT_EQ("old", readFile(path('E', "My Report.pdf")));
    EXPECT_EQ("new", readFile(path('E', "MYREPO~1.PDF")));
    EXPECT_EQ("MYREPO~1.PDF", dos::dosName(path('E'), "MYREPO~1.PDF"));
    EXPECT_EQ("MYREPO~2.PDF", dos::dosName(path('E'), "My Report.pdf"));
}

}  // namespace
