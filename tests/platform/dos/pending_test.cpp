// Pending files: nothing under the target's name until the file is whole,
// the name it then gets (tunnelled like _lcreat's), and what it may replace.
#include "platform/dos/dos.h"
#include "platform/dos/faults.h"
#include "support/temp_drives.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

std::set<std::string> hostNames(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class Pending : public TempDrives {
protected:
    // Writes `text` into a pending file for `dosPath`: the handle, still open.
    dos::HFILE write(const char* dosPath, const std::string& text, int attribute = 0) {
        dos::HFILE f = dos::_lcreatPending(dosPath, attribute);
        EXPECT_NE(f, dos::HFILE_ERROR) << dosPath << " error " << dos::lastError();
        if (f != dos::HFILE_ERROR) {
            EXPECT_EQ(dos::_lwrite(f, text.data(), static_cast<unsigned>(text.size())), text.size());
        }
        return f;
    }
};

TEST_F(Pending, NothingHasTheNameUntilTheCommitAndAnUncommittedFileLeavesNothing) {
    makeFile('E', "OLD.TXT", "old");
    const std::set<std::string> before = hostNames(path('E'));
    dos::HFILE f = write("E:\\NEW.TXT", "new");
    dos::HFILE g = write("E:\\OLD.TXT", "replaced");
    EXPECT_EQ(hostNames(path('E')), before);
    EXPECT_EQ(readFile(path('E', "OLD.TXT")), "old");
    EXPECT_EQ(dos::access("E:\\NEW.TXT", 0), dos::FileNotFound);

    EXPECT_EQ(dos::_lclose(f), 0);  // given up
    EXPECT_EQ(dos::commitFile(g), dos::Ok);
    EXPECT_EQ(hostNames(path('E')), before);
    EXPECT_EQ(readFile(path('E', "OLD.TXT")), "replaced");

    f = write("E:\\NEW.TXT", "new", dos::Hidden);
    ASSERT_EQ(dos::commitFile(f), dos::Ok);
    EXPECT_EQ(readFile(path('E', "NEW.TXT")), "new");
    unsigned attr = 0;
    ASSERT_EQ(dos::getfileattr("E:\\NEW.TXT", &attr), 0);  // the layer knows the name at once
    EXPECT_EQ(attr, dos::Hidden | dos::Archive);
}

TEST_F(Pending, TheCommittedNameIsTunnelledAsACreatedOnesWouldBe) {
    makeFile('D', "My Report.pdf", "report");
    makeFile('D', "Makefile", "all:");
    ASSERT_EQ("MYREPO~1.PDF", dos::dosName(path('D'), "My Report.pdf"));
    ASSERT_EQ(dos::access("D:\\MAKEFILE", 0), 0);
    for (const char* name : {"MYREPO~1.PDF", "MAKEFILE"}) {
        const std::string target = std::string("E:\\") + name;
        ASSERT_EQ(dos::commitFile(write(target.c_str(), name)), dos::Ok) << name;
    }
    EXPECT_EQ(hostNames(path('E')), (std::set<std::string>{"My Report.pdf", "Makefile"}));
    // Replacing keeps the host name of the file replaced.
    ASSERT_EQ(dos::commitFile(write("E:\\MAKEFILE", "again")), dos::Ok);
    EXPECT_EQ(readFile(path('E', "Makefile")), "again");
    EXPECT_EQ(hostNames(path('E')).size(), 2u);
}

// What another program does meanwhile, and a read-only file, are never
// overwritten; the pending file then leaves nothing.
TEST_F(Pending, ACommitNeverReplacesAFileItDidNotStartFrom) {
    struct Case {
        const char* what;
        bool existed;
        void (*meanwhile)(const std::string& hostTarget, const std::string& dir);
    };
    const Case cases[] = {
        {"created by another program", false,
         [](const std::string& t, const std::string&) { std::FILE* f = std::fopen(t.c_str(), "w"); std::fputs("theirs", f); std::fclose(f); }},
        {"another file renamed onto the name", true,
         [](const std::string& t, const std::string& dir) {
             std::FILE* f = std::fopen((dir + "/other").c_str(), "w");
             std::fputs("theirs", f);
             std::fclose(f);
             ::rename((dir + "/other").c_str(), t.c_str());
         }},
        {"made read-only", true,
         [](const std::string& t, const std::string&) {
             std::FILE* f = std::fopen(t.c_str(), "w");
             std::fputs("theirs", f);
             std::fclose(f);
             ::chmod(t.c_str(), 0444);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string dir = "C" + std::to_string(n++);
        makeDir('E', dir);
        if (c.existed) makeFile('E', dir + "/T.TXT", "before");
        const std::string dosPath = "E:\\" + dir + "\\T.TXT";
        dos::HFILE f = write(dosPath.c_str(), "ours");
        c.meanwhile(path('E', dir + "/T.TXT"), path('E', dir));
        EXPECT_EQ(dos::commitFile(f), dos::AccessDenied) << c.what;
        EXPECT_EQ(readFile(path('E', dir + "/T.TXT")), "theirs") << c.what;
        EXPECT_EQ(hostNames(path('E', dir)).size(), 1u) << c.what;
    }
}

// A new pending file is made only where no entry is: what is there stays,
// nothing is left beside it, and a free name takes the file. A small one has
// its name at once and loses it again when it is given up or its commit fails.
TEST_F(Pending, ANewPendingFileNeverTakesANameInUse) {
    makeFile('E', "FILE.TXT", "theirs");
    makeDir('E', "DIR");
    makeFile('E', "Long Name.txt", "long");
    ASSERT_EQ(dos::dosName(path('E'), "Long Name.txt"), "LONGNA~1.TXT");
    std::set<std::string> before = hostNames(path('E'));
    for (const bool small : {false, true}) {
        for (const char* taken : {"E:\\FILE.TXT", "E:\\file.txt", "E:\\DIR", "E:\\LONGNA~1.TXT"}) {
            EXPECT_EQ(dos::_lcreatNewPending(taken, 0, small), dos::HFILE_ERROR) << taken;
            EXPECT_EQ(dos::lastError(), dos::FileExists) << taken;
        }
        EXPECT_EQ(dos::_lcreatNewPending("E:\\NODIR\\NEW.TXT", 0, small), dos::HFILE_ERROR);
        EXPECT_EQ(dos::lastError(), dos::PathNotFound);
        EXPECT_EQ(hostNames(path('E')), before);
        EXPECT_EQ(readFile(path('E', "FILE.TXT")), "theirs");

        // Given up, and failing its commit: nothing is left, and the layer
        // knows the name is free.
        EXPECT_EQ(dos::_lclose(dos::_lcreatNewPending("E:\\GONE.TXT", 0, small)), 0);
        dos::faults::failPath("FAIL.TXT", dos::faults::Rename, dos::AccessDenied);
        const dos::HFILE failing = dos::_lcreatNewPending("E:\\FAIL.TXT", 0, small);
        ASSERT_NE(failing, dos::HFILE_ERROR);
        EXPECT_EQ(hostNames(path('E')).count("FAIL.TXT"), small ? 1u : 0u);
        EXPECT_EQ(dos::commitFile(failing), dos::AccessDenied);
        dos::faults::clear();
        EXPECT_EQ(hostNames(path('E')), before) << small;
        EXPECT_EQ(dos::access("E:\\FAIL.TXT", 0), dos::FileNotFound) << small;

        const std::string name = small ? "E:\\SMALL.TXT" : "E:\\NEW.TXT";
        const dos::HFILE f = dos::_lcreatNewPending(name.c_str(), dos::ReadOnly, small);
        ASSERT_NE(f, dos::HFILE_ERROR);
        EXPECT_EQ(dos::_lwrite(f, "new", 3), 3u);
        ASSERT_EQ(dos::commitFile(f), dos::Ok);
        EXPECT_EQ(readFile(path('E', name.substr(3))), "new");
        unsigned attr = 0;
        ASSERT_EQ(dos::getfileattr(name.c_str(), &attr), 0);
        EXPECT_EQ(attr, dos::ReadOnly | dos::Archive);
        before.insert(name.substr(3));
    }
}

TEST_F(Pending, StreamsCommitWholeOrLeaveTheOldFile) {
    makeFile('E', "TREE.DIR", "old\r\n");
    std::FILE* f = dos::fopenPending("E:\\TREE.DIR", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("new\n", f);
    EXPECT_EQ(readFile(path('E', "TREE.DIR")), "old\r\n");
    EXPECT_EQ(dos::fcommit(f), dos::Ok);
    EXPECT_EQ(readFile(path('E', "TREE.DIR")), "new\r\n");

    // A disk that fills: the commit fails and the file stays as it was.
    dos::faults::failWritesAfter(10);
    f = dos::fopenPending("E:\\TREE.DIR", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(std::string(100, 'x').c_str(), f);
    EXPECT_EQ(dos::fcommit(f), dos::DiskFull);
    dos::faults::clear();
    EXPECT_EQ(readFile(path('E', "TREE.DIR")), "new\r\n");

    f = dos::fopenPending("E:\\TREE.DIR", "w");
    std::fputs("dropped\n", f);
    std::fclose(f);
    EXPECT_EQ(readFile(path('E', "TREE.DIR")), "new\r\n");
    EXPECT_EQ(hostNames(path('E')).size(), 1u);
}

}  // namespace
