#include "platform/dos/dos.h"
#include "support/temp_drives.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

class Paths : public TempDrives {
public:
    // The file's text through the DOS layer, or "error N".
    static std::string readDos(const char* dosPath) {
        const dos::HFILE h = dos::_lopen(dosPath, dos::OF_READ);
        if (h == dos::HFILE_ERROR) return "error " + std::to_string(dos::lastError());
        char buf[64];
        const unsigned n = dos::_lread(h, buf, sizeof buf);
        dos::_lclose(h);
        return n > sizeof buf ? "read error" : std::string(buf, n);
    }
    void move(const std::string& from, const std::string& to) {
        ASSERT_EQ(0, std::rename(from.c_str(), to.c_str())) << from;
    }
};

// Directories a path went through once are remembered; whatever happens to
// them afterwards, a path names what a fresh look at the drive would find.
TEST_F(Paths, DirectoriesChangedSinceTheirLastUseAreLookedUpAgain) {
    struct Case {
        const char* what;
        std::function<void(Paths&)> change;
        const char* path;
        std::string expected;
    } cases[] = {
        {"renamed outside", [](Paths& t) { t.move(t.path('D', "sub"), t.path('D', "other")); },
         "D:\\SUB\\DEEP\\X.TXT", "error 3"},
        {"renamed outside, seen under its new name",
         [](Paths& t) { t.move(t.path('D', "sub"), t.path('D', "other")); }, "D:\\OTHER\\DEEP\\X.TXT", "old"},
        {"replaced outside by another of its name",
         [](Paths& t) {
             t.move(t.path('D', "sub"), t.path('D', "gone"));
             t.makeFile('D', "sub/deep/x.txt", "new");
         },
         "D:\\SUB\\DEEP\\X.TXT", "new"},
        {"inner directory replaced outside",
         [](Paths& t) {
             t.move(t.path('D', "sub/deep"), t.path('D', "gone"));
             t.makeFile('D', "sub/deep/x.txt", "new");
         },
         "D:\\SUB\\DEEP\\X.TXT", "new"},
        {"removed outside",
         [](Paths& t) {
             ASSERT_EQ(0, ::unlink(t.path('D', "sub/deep/x.txt").c_str()));
             ASSERT_EQ(0, ::rmdir(t.path('D', "sub/deep").c_str()));
         },
         "D:\\SUB\\DEEP\\X.TXT", "error 3"},
        {"renamed by the layer, a new one made in its place",
         [](Paths&) {
             ASSERT_EQ(0, dos::rename("D:\\SUB", "D:\\SUB2"));
             ASSERT_EQ(0, dos::mkdir("D:\\SUB"));
             ASSERT_EQ(0, dos::mkdir("D:\\SUB\\DEEP"));
         },
         "D:\\SUB\\DEEP\\X.TXT", "error 2"},
        {"renamed by the layer, seen under its new name",
         [](Paths&) { ASSERT_EQ(0, dos::rename("D:\\SUB\\DEEP", "D:\\SUB\\DEEP2")); }, "D:\\SUB\\DEEP2\\X.TXT",
         "old"},
        {"removed by the layer, made again",
         [](Paths&) {
             ASSERT_EQ(0, dos::unlink("D:\\SUB\\DEEP\\X.TXT"));
             ASSERT_EQ(0, dos::rmdir("D:\\SUB\\DEEP"));
             ASSERT_EQ(0, dos::mkdir("D:\\SUB\\DEEP"));
         },
         "D:\\SUB\\DEEP\\X.TXT", "error 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dos::reset();
        for (const auto& e : std::filesystem::directory_iterator(path('D'))) std::filesystem::remove_all(e.path());
        makeFile('D', "sub/deep/x.txt", "old");
        ASSERT_EQ("old", readDos("D:\\SUB\\DEEP\\X.TXT"));
        c.change(*this);
        EXPECT_EQ(c.expected, readDos(c.path));
    }
}

TEST_F(Paths, ADriveLinkPointedElsewhereIsFollowed) {
    makeFile('D', "sub/x.txt", "first");
    ASSERT_EQ("first", readDos("D:\\SUB\\X.TXT"));
    const std::string other = addDrive('F');
    makeFile('F', "sub/x.txt", "second");
    const std::string link = home() + "/dosdevices/d:";
    ASSERT_EQ(0, ::unlink(link.c_str()));
    ASSERT_EQ(0, ::symlink(other.c_str(), link.c_str()));
    EXPECT_EQ("second", readDos("D:\\SUB\\X.TXT"));
    removeDrive('D');
    EXPECT_EQ("error 15", readDos("D:\\SUB\\X.TXT"));
}

// The same text names another entry once the current directory or drive
// changed: what a relative path or one from the root names is never taken
// from an earlier call.
TEST_F(Paths, ThePathTextIsReadAgainstTheCurrentDirectoryAndDrive) {
    for (const char drive : {'D', 'E'})
        for (const char* dir : {"one", "two"}) makeFile(drive, std::string(dir) + "/sub/x.txt", std::string(1, drive) + dir);
    struct Case {
        unsigned drive;      // made current (4 is D:)
        const char* chdir;   // then made the current directory
        const char* path;
        const char* expected;
    } cases[] = {
        {4, "D:\\ONE", "SUB\\X.TXT", "Done"},     {4, "D:\\TWO", "SUB\\X.TXT", "Dtwo"},
        {4, "D:\\TWO", "D:SUB\\X.TXT", "Dtwo"},   {4, "D:\\ONE", "D:SUB\\X.TXT", "Done"},
        {5, "E:\\TWO", "SUB\\X.TXT", "Etwo"},     {5, "E:\\TWO", "\\ONE\\SUB\\X.TXT", "Eone"},
        {4, "D:\\TWO", "\\ONE\\SUB\\X.TXT", "Done"}, {4, "D:\\ONE", "..\\TWO\\SUB\\X.TXT", "Dtwo"},
    };
    for (const Case& c : cases) {
        unsigned drives = 0;
        ASSERT_EQ(dos::setdrive(c.drive, &drives), 0);
        ASSERT_EQ(dos::chdir(c.chdir), 0) << c.chdir;
        EXPECT_EQ(readDos(c.path), c.expected) << c.chdir << " " << c.path;
    }
}

// After the layer deleted a file it does not read its directory again at
// once; names changed outside after that are still found as they are.
TEST_F(Paths, NamesInADirectoryTheLayerDeletedFrom) {
    makeFile('D', "keep.txt", "keep");
    makeFile('D', "gone.txt");
    makeFile('D', "moved.txt", "moved");
    ASSERT_EQ("keep", readDos("D:\\KEEP.TXT"));
    ASSERT_EQ(0, dos::unlink("D:\\GONE.TXT"));
    makeFile('D', "new.txt", "new");
    move(path('D', "moved.txt"), path('D', "MOVED.TXT"));
    EXPECT_EQ("keep", readDos("D:\\KEEP.TXT"));
    EXPECT_EQ("moved", readDos("D:\\MOVED.TXT"));
    EXPECT_EQ("new", readDos("D:\\NEW.TXT"));
    EXPECT_EQ("error 2", readDos("D:\\GONE.TXT"));
}

// A running command checks a directory's path once and then stays in that
// directory: one swapped under it is not followed, so that the command never
// reaches an entry it did not see; after it the path is looked up again.
TEST_F(Paths, ACommandStaysInTheDirectoriesItChecked) {
    struct Case {
        const char* what;
        const char* heldDirectory;  // where the checked directory is afterwards
        std::function<void(Paths&)> change;
    } cases[] = {
        {"replaced by another of its name", "gone/deep",
         [](Paths& t) {
             t.move(t.path('D', "sub"), t.path('D', "gone"));
             t.makeFile('D', "sub/deep/x.txt", "newer");
         }},
        {"inner directory replaced", "gone",
         [](Paths& t) {
             t.move(t.path('D', "sub/deep"), t.path('D', "gone"));
             t.makeFile('D', "sub/deep/x.txt", "newer");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dos::reset();
        for (const auto& e : std::filesystem::directory_iterator(path('D'))) std::filesystem::remove_all(e.path());
        makeFile('D', "sub/deep/x.txt", "old");
        {
            const dos::CommandScope command;
            ASSERT_EQ("old", readDos("D:\\SUB\\DEEP\\X.TXT"));
            c.change(*this);
            EXPECT_EQ("old", readDos("D:\\SUB\\DEEP\\X.TXT"));
            dos::find_t found;
            ASSERT_EQ(0, dos::findfirst("D:\\SUB\\DEEP\\X.TXT", 0x27, &found));
            EXPECT_EQ(3u, std::uint64_t{found.size});  // a copy: the record is packed
            // A name another program adds meanwhile is found where the
            // command works.
            makeFile('D', std::string(c.heldDirectory) + "/later.txt", "later");
            EXPECT_EQ("later", readDos("D:\\SUB\\DEEP\\LATER.TXT"));
            EXPECT_EQ(0, dos::unlink("D:\\SUB\\DEEP\\X.TXT"));
            EXPECT_EQ("error 2", readDos("D:\\SUB\\DEEP\\X.TXT"));
        }
        EXPECT_FALSE(exists(path('D', std::string(c.heldDirectory) + "/x.txt")));
        EXPECT_EQ("newer", readDos("D:\\SUB\\DEEP\\X.TXT"));
    }
}

}  // namespace
