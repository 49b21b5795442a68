#include "platform/dos/dos.h"
#include "platform/dos/faults.h"
#include "platform/dos/search.h"
#include "platform/text/sjis.h"
#include "support/temp_drives.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

using sjis::operator""_sj;

namespace {

class Find : public TempDrives {};

struct Found {
    std::string name;
    unsigned attr;
    std::uint64_t size;
    std::uint16_t date, time;
};

std::vector<Found> list(const std::string& pattern, unsigned mask) {
    std::vector<Found> out;
    dos::find_t rec;
    for (int e = dos::findfirst(pattern.c_str(), mask, &rec); e == 0; e = dos::findnext(&rec))
        out.push_back({rec.name, rec.attrib, rec.size, rec.wr_date, rec.wr_time});
    return out;
}

std::vector<std::string> names(const std::string& pattern, unsigned mask) {
    std::vector<std::string> out;
    for (const Found& f : list(pattern, mask)) out.push_back(f.name);
    return out;
}

bool has(const std::vector<std::string>& v, const std::string& n) {
    for (const auto& s : v)
        if (s == n) return true;
    return false;
}

TEST_F(Find, MaskRulesDotsAndRoot) {
    makeFile('D', "sub/plain.txt", "12345");
    makeFile('D', "sub/.hidden", "x");
    makeDir('D', "sub/dir");
    std::string sys = makeFile('D', "sub/sys.dat");
    ASSERT_EQ(0, dos::chdir("D:\\SUB"));
    ASSERT_EQ(0, dos::setdrive(4, nullptr));
    ASSERT_EQ(0, dos::setfileattr("SYS.DAT", dos::System | dos::Archive));

    struct Case {
        unsigned mask;
        std::vector<std::string> expect;  // in any order, exactly these
    } cases[] = {
        {0x00, {"PLAIN.TXT"}},
        {0x02, {"PLAIN.TXT", "HIDDEN~1"}},
        {0x04, {"PLAIN.TXT", "SYS.DAT"}},
        {0x10, {".", "..", "PLAIN.TXT", "DIR"}},
        {0x37, {".", "..", "PLAIN.TXT", "HIDDEN~1", "DIR", "SYS.DAT"}},
        {0x21, {"PLAIN.TXT"}},
        {0x08, {}},  // the volume label is never returned
    };
    for (const Case& c : cases) {
        auto got = names("D:\\SUB\\*.*", c.mask);
        std::multiset<std::string> a(got.begin(), got.end()), b(c.expect.begin(), c.expect.end());
        EXPECT_EQ(a, b) << "mask " << c.mask;
    }
    auto all = names("*.*", 0x37);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(".", all[0]);
    EXPECT_EQ("..", all[1]);
    // A root has no "." and "..".
    for (const auto& n : names("D:\\*.*", 0x37)) EXPECT_TRUE(n != "." && n != "..") << n;
    EXPECT_TRUE(has(names("D:\\*.*", 0x10), "SUB"));
}

TEST_F(Find, RecordFields) {
    makeFile('D', "a.txt", "hello", localTime(1999, 12, 31, 23, 59, 58));
    makeFile('D', "old.txt", "", localTime(1975, 6, 1, 12, 0, 0));
    makeDir('D', "folder", localTime(2005, 3, 4, 5, 6, 8));
    // Sizes are whole past 4 GiB (a sparse file takes no room).
    ASSERT_EQ(0, ::truncate(makeFile('D', "huge.iso").c_str(), 5368709121LL));
    std::map<std::string, Found> by;
    for (const Found& f : list("D:\\*.*", 0x37)) by[f.name] = f;
    ASSERT_EQ(4u, by.size());
    EXPECT_EQ(5u, by["A.TXT"].size);
    EXPECT_EQ(5368709121u, by["HUGE.ISO"].size);
    EXPECT_EQ(dos::Archive, by["A.TXT"].attr);
    EXPECT_EQ(dos::dosDate(1999, 12, 31), by["A.TXT"].date);
    EXPECT_EQ(dos::dosTime(23, 59, 58), by["A.TXT"].time);
    EXPECT_EQ(dos::dosDate(1980, 1, 1), by["OLD.TXT"].date);  // clamped
    EXPECT_EQ(0, by["OLD.TXT"].time);
    EXPECT_EQ(dos::Directory, by["FOLDER"].attr);
    EXPECT_EQ(0u, by["FOLDER"].size);
    EXPECT_EQ(dos::dosDate(2005, 3, 4), by["FOLDER"].date);
    EXPECT_EQ(dos::dosTime(5, 6, 8), by["FOLDER"].time);

    // "." is the directory searched, ".." its parent, a linked directory's
    // ".." the parent of what it points to.
    makeDir('D', "folder/inner", localTime(2006, 7, 8, 9, 10, 12));
    setMtime(path('D', "folder"), localTime(2005, 3, 4, 5, 6, 8));
    makeDir('E', "far/target", localTime(2011, 1, 2, 3, 4, 6));
    setMtime(path('E', "far"), localTime(2010, 1, 2, 3, 4, 6));
    ASSERT_EQ(0, ::symlink(path('E', "far/target").c_str(), path('D', "folder/linked").c_str()));
    setMtime(path('D', "folder"), localTime(2005, 3, 4, 5, 6, 8));
    struct Case {
        const char* pattern;
        std::uint16_t self, parent;
    } cases[] = {
        {"D:\\FOLDER\\INNER\\*.*", dos::dosDate(2006, 7, 8), dos::dosDate(2005, 3, 4)},
        {"D:\\FOLDER\\LINKED\\*.*", dos::dosDate(2011, 1, 2), dos::dosDate(2010, 1, 2)},
    };
    for (const Case& c : cases) {
        by.clear();
        for (const Found& f : list(c.pattern, 0x10)) by[f.name] = f;
        EXPECT_EQ(c.self, by["."].date) << c.pattern;
        EXPECT_EQ(c.parent, by[".."].date) << c.pattern;
    }
}

TEST_F(Find, Patterns) {
    for (const char* n : {"readme", "a.txt", "ab.txt", "abc.txt", "b.tx"}) makeFile('D', n);
    struct Case {
        const char* pattern;
        std::vector<std::string> expect;
    } cases[] = {
        {"D:\\*.*", {"README", "A.TXT", "AB.TXT", "ABC.TXT", "B.TX"}},
        {"D:\\*", {"README"}},
        {"D:\\*.TXT", {"A.TXT", "AB.TXT", "ABC.TXT"}},
        {"D:\\*.txt", {"A.TXT", "AB.TXT", "ABC.TXT"}},
        {"D:\\??.TXT", {"A.TXT", "AB.TXT"}},
        {"D:\\A*.*", {"A.TXT", "AB.TXT", "ABC.TXT"}},
        {"D:\\AB.TXT", {"AB.TXT"}},
        {"D:\\ab.txt", {"AB.TXT"}},
        {"D:\\*.T?", {"B.TX"}},
        {"D:\\NONE.TXT", {}},
    };
    for (const Case& c : cases) {
        auto got = names(c.pattern, 0x37);
        std::multiset<std::string> a(got.begin(), got.end()), b(c.expect.begin(), c.expect.end());
        EXPECT_EQ(a, b) << c.pattern;
    }
    dos::find_t rec;
    EXPECT_EQ(dos::FileNotFound, dos::findfirst("D:\\NONE.TXT", 0x37, &rec));
    EXPECT_EQ(dos::NoMoreFiles, dos::findfirst("D:\\*.ZZZ", 0x37, &rec));
    EXPECT_EQ(dos::PathNotFound, dos::findfirst("D:\\NOWHERE\\*.*", 0x37, &rec));
}

// A search for one name is answered from the directory's table; changes
// the host made behind the layer's back must show all the same.
TEST_F(Find, ANameIsFoundAsTheHostHasItNow) {
    for (const char* n : {"a.txt", "b.txt", "keep.txt"}) makeFile('D', n);
    ASSERT_EQ(3u, names("D:\\*.*", 0x37).size());  // the table is made
    dos::find_t rec;
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* name;
        int result;
    } steps[] = {
        {"made by the host", [&] { makeFile('D', "new.txt"); }, "D:\\NEW.TXT", dos::Ok},
        {"removed by the host", [&] { ::unlink(path('D', "a.txt").c_str()); }, "D:\\A.TXT", dos::FileNotFound},
        {"removed by DOS, made again by the host",
         [&] {
             ASSERT_EQ(dos::Ok, dos::unlink("D:\\B.TXT"));
             makeFile('D', "b.txt");
         },
         "D:\\B.TXT", dos::Ok},
        {"renamed by the host", [&] { ::rename(path('D', "keep.txt").c_str(), path('D', "kept.txt").c_str()); },
         "D:\\KEPT.TXT", dos::Ok},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(s.result, dos::findfirst(s.name, 0x37, &rec)) << s.what;
        if (s.result == dos::Ok) {
            EXPECT_EQ(std::string(s.name + 3), rec.name) << s.what;
        }
        EXPECT_NE(dos::Ok, dos::findnext(&rec)) << s.what;
    }
    EXPECT_EQ(dos::FileNotFound, dos::findfirst("D:\\KEEP.TXT", 0x37, &rec));
}

// A running command does not ask the host again for what the call just
// before it learnt of the same entry; a change made in between shows all
// the same.
TEST_F(Find, InACommandAFileIsFoundAsTheCallsBeforeLeftIt) {
    struct Case {
        const char* what;
        std::function<void()> change;
        unsigned mask;
        int result;
        unsigned attr;
        std::uint64_t size;
    } cases[] = {
        {"as it was", [] {}, 0x27, dos::Ok, dos::Archive, 3},
        {"hidden meanwhile", [] { ASSERT_EQ(0, dos::setfileattr("D:\\SUB\\X.TXT", dos::Hidden)); }, 0,
         dos::FileNotFound, 0, 0},
        {"made read-only meanwhile",
         [] { ASSERT_EQ(0, dos::setfileattr("D:\\SUB\\X.TXT", dos::ReadOnly | dos::Archive)); }, 0x27, dos::Ok,
         dos::ReadOnly | dos::Archive, 3},
        {"written meanwhile",
         [] {
             const dos::HFILE h = dos::_lopen("D:\\SUB\\X.TXT", dos::OF_WRITE);
             ASSERT_NE(dos::HFILE_ERROR, h);
             ASSERT_EQ(5u, dos::_lwrite(h, "12345", 5));
             dos::_lclose(h);
         },
         0x27, dos::Ok, dos::Archive, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dos::reset();
        std::filesystem::remove_all(path('D', "sub"));
        makeFile('D', "sub/x.txt", "abc");
        const dos::CommandScope command;
        unsigned attr = 0;
        ASSERT_EQ(0, dos::getfileattr("D:\\SUB\\X.TXT", &attr));
        ASSERT_EQ(dos::Archive, attr);
        c.change();
        dos::find_t rec;
        ASSERT_EQ(c.result, dos::findfirst("D:\\SUB\\X.TXT", c.mask, &rec));
        if (c.result != dos::Ok) continue;
        EXPECT_EQ(c.attr, rec.attrib);
        EXPECT_EQ(c.size, std::uint64_t{rec.size});  // a copy: the record is packed
    }
}

// Below the root a search for one name goes by the directory a resolution
// keeps open: a name is found by its alias, case and Shift JIS second bytes
// (0x5C, lower-case letters) as a search of "*.*" finds it, with the stored
// attributes, and a directory put in the place of the one kept is the one
// searched.
TEST_F(Find, ANameBelowTheRootIsFoundInTheDirectoryThatHasItsPathNow) {
    makeFile('D', "SUB/My Report.pdf", "12345");
    makeFile('D', "SUB/表ソ能.TXT", "123");
    makeFile('D', "SUB/テa.txt", "1");
    const std::string hidden = makeFile('D', "SUB/hidden.txt", "12");
    ASSERT_EQ(0, ::setxattr(hidden.c_str(), "user.DOSATTRIB", "0x22", 4, 0));
    const auto all = list("D:\\SUB\\*.*", 0x37);
    ASSERT_EQ(6u, all.size());  // with "." and ".."
    for (const Found& f : all) {
        if (f.name == "." || f.name == "..") continue;
        // The name in lower case: single-byte letters only, the second
        // bytes of double-byte characters kept.
        std::string lower = f.name;
        for (std::size_t i = 0; i < lower.size(); i += sjis::charLength(lower, i))
            if (lower[i] >= 'A' && lower[i] <= 'Z') lower[i] = static_cast<char>(lower[i] + 0x20);
        for (const std::string& asked : {"D:\\SUB\\" + f.name, "d:\\sub\\" + lower}) {
            const auto found = list(asked, 0x37);
            ASSERT_EQ(1u, found.size()) << asked;
            EXPECT_EQ(f.name, found[0].name);
            EXPECT_EQ(f.attr, found[0].attr) << f.name;
            EXPECT_EQ(f.size, found[0].size) << f.name;
        }
    }
    EXPECT_EQ(std::vector<std::string>{"MYREPO~1.PDF"}, names("D:\\SUB\\MYREPO~1.PDF", 0x37));
    EXPECT_EQ(std::vector<std::string>{"表ソ能.TXT"_sj}, names("D:\\SUB\\" + "表ソ能.TXT"_sj, 0x37));
    EXPECT_EQ(std::vector<std::string>{"HIDDEN.TXT"}, names("D:\\SUB\\HIDDEN.TXT", 0x37));
    EXPECT_TRUE(names("D:\\SUB\\HIDDEN.TXT", 0x21).empty());  // hidden: not asked for
    unsigned attr = 0;
    ASSERT_EQ(dos::Ok, dos::getfileattr("D:\\SUB\\HIDDEN.TXT", &attr));
    EXPECT_EQ(0x22u, attr);

    ASSERT_EQ(0, ::rename(path('D', "SUB").c_str(), path('D', "OLD").c_str()));
    makeFile('D', "SUB/hidden.txt", "replaced");
    const auto now = list("D:\\SUB\\HIDDEN.TXT", 0x37);
    ASSERT_EQ(1u, now.size());
    EXPECT_EQ(8u, now[0].size);
    EXPECT_EQ(0x20u, now[0].attr);
    dos::find_t rec;
    EXPECT_EQ(dos::FileNotFound, dos::findfirst(("D:\\SUB\\" + "表ソ能.TXT"_sj).c_str(), 0x37, &rec));
    EXPECT_EQ(std::vector<std::string>{"表ソ能.TXT"_sj}, names("D:\\OLD\\" + "表ソ能.TXT"_sj, 0x37));
}

TEST_F(Find, OrderIsStableAndVanishedEntriesAreSkipped) {
    for (int i = 0; i < 50; ++i) makeFile('D', "f" + std::to_string(i));
    auto first = names("D:\\*.*", 0x37);
    EXPECT_EQ(first, names("D:\\*.*", 0x37));
    ASSERT_EQ(50u, first.size());

    dos::find_t rec;
    ASSERT_EQ(0, dos::findfirst("D:\\*.*", 0x37, &rec));
    std::string firstName = rec.name;
    // Remove every other entry behind the running search's back.
    for (std::size_t i = 1; i < first.size(); ++i) ::unlink(path('D', "f" + first[i].substr(1)).c_str());
    int more = 0;
    while (dos::findnext(&rec) == 0) ++more;
    EXPECT_EQ(0, more);
    EXPECT_EQ(dos::FileNotFound, dos::_lopen(("D:\\" + first[1]).c_str(), dos::OF_READ) == dos::HFILE_ERROR
                                     ? dos::lastError()
                                     : 0);
}

TEST_F(Find, AbandonedSearchesAreRecycled) {
    makeFile('D', "a");
    makeFile('D', "b");
    dos::find_t first;
    ASSERT_EQ(0, dos::findfirst("D:\\*.*", 0, &first));
    for (int i = 0; i < 1000; ++i) {
        dos::find_t rec;
        ASSERT_EQ(0, dos::findfirst("D:\\*.*", 0, &rec)) << i;
    }
    // The oldest search was recycled: it ends quietly rather than reading
    // another search's state.
    EXPECT_EQ(dos::NoMoreFiles, dos::findnext(&first));
}

}  // namespace

namespace {

int openDescriptors() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

}  // namespace

// A search left before its end (a walk stopped half way) gives its directory
// back when its owner goes, moves with its owner, and never ends a search
// that took its place.
TEST_F(Find, ASearchEndsWithItsOwnerAndNeverEndsAnother) {
    for (const char* d : {"X", "Y", "Z"}) {
        makeFile('D', std::string(d) + "/a");
        makeFile('D', std::string(d) + "/b");
    }
    const int before = openDescriptors();
    for (int i = 0; i < 10; ++i) {
        for (const char* d : {"D:\\X\\*.*", "D:\\Y\\*.*", "D:\\Z\\*.*"}) {
            dos::Search left;
            ASSERT_EQ(0, left.first(d, 0));
        }
    }
    EXPECT_EQ(openDescriptors(), before);

    dos::Search moved;
    std::string firstName;
    {
        dos::Search first;
        ASSERT_EQ(0, first.first("D:\\X\\*.*", 0));
        firstName = first.record().name;
        moved = std::move(first);
    }
    ASSERT_EQ(0, moved.next());
    EXPECT_NE(std::string(moved.record().name), firstName);

    dos::find_t ended;
    ASSERT_EQ(0, dos::findfirst("D:\\Y\\*.*", 0, &ended));
    while (dos::findnext(&ended) == 0) {
    }
    dos::Search live;  // may take the slot the ended search had
    ASSERT_EQ(0, live.first("D:\\Z\\*.*", 0));
    dos::findclose(&ended);
    EXPECT_EQ(0, live.next());
}

namespace {

bool operator==(const Found& a, const Found& b) {
    return a.name == b.name && a.attr == b.attr && a.size == b.size && a.date == b.date && a.time == b.time;
}

void PrintTo(const Found& f, std::ostream* os) {
    *os << f.name << " attr " << f.attr << " size " << f.size << " " << f.date << "/" << f.time;
}

}  // namespace

// In a command the statuses of a directory's entries are read ahead on
// helper threads: a search finds what a search one entry after the other
// finds, every kind of entry included, wherever it falls among the pieces
// read ahead; searches left at any point leave nothing behind that
// disturbs the next; and a status read before a pause is read again.
TEST_F(Find, InACommandStatusesReadAheadAreThoseASearchOneByOneFinds) {
    for (int i = 0; i < 1000; ++i) makeFile('D', "BIG/f" + std::to_string(i) + ".txt", std::string(i % 7, 'x'));
    const std::string hidden = makeFile('D', "BIG/stored.txt", "12");
    ASSERT_EQ(0, ::setxattr(hidden.c_str(), "user.DOSATTRIB", "0x22", 4, 0));
    makeFile('D', "BIG/.dot", "1");
    makeFile('D', "BIG/A long name of its own.text", "123");
    makeDir('D', "BIG/SUB");
    ASSERT_EQ(0, ::symlink("f3.txt", path('D', "BIG/link.txt").c_str()));
    ASSERT_EQ(0, ::symlink("none", path('D', "BIG/dangling").c_str()));
    ASSERT_EQ(0, ::mkfifo(path('D', "BIG/fifo").c_str(), 0644));
    ASSERT_EQ(0, ::chmod(path('D', "BIG/f10.txt").c_str(), 0444));
    ASSERT_EQ(0, ::setxattr(path('D', "BIG/f20.txt").c_str(), "user.DOSATTRIB", "0x24", 4, 0));
    std::vector<Found> first;
    {
        // The directory's first reading: the statuses are read while the
        // names get their DOS names.
        const dos::CommandScope command;
        first = list("D:\\BIG\\*.*", 0x37);
    }
    ASSERT_EQ(0, dos::setfileattr("D:\\BIG\\LINK.TXT", dos::Hidden));
    auto oneByOne = list("D:\\BIG\\*.*", 0x37);
    ASSERT_EQ(1009u, oneByOne.size());  // with "." and ".."
    for (Found& f : first)
        if (f.name == "LINK.TXT") f.attr = dos::Hidden;  // as set since
    EXPECT_EQ(oneByOne, first);
    for (unsigned mask : {0x37u, 0x00u, 0x16u}) {
        SCOPED_TRACE(mask);
        const auto expected = list("D:\\BIG\\*.*", mask);
        const dos::CommandScope command;
        EXPECT_EQ(expected, list("D:\\BIG\\*.*", mask));
    }
    {
        const dos::CommandScope command;
        for (int left = 0; left < 1009; left += 37) {
            dos::find_t rec;
            ASSERT_EQ(0, dos::findfirst("D:\\BIG\\*.*", 0x37, &rec));
            for (int k = 0; k < left && dos::findnext(&rec) == 0; ++k) {
            }
            if (left % 2) dos::findclose(&rec);
        }
        EXPECT_EQ(oneByOne, list("D:\\BIG\\*.*", 0x37));
    }
    {
        // Another program hides a file while the command waits (a question
        // open): the search, going on, finds it hidden.
        const dos::CommandScope command;
        dos::find_t rec;
        ASSERT_EQ(0, dos::findfirst("D:\\BIG\\*.*", 0x37, &rec));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the helpers read on
        const std::string later = path('D', "BIG/f500.txt");
        ASSERT_EQ(0, ::setxattr(later.c_str(), "user.DOSATTRIB", "0x22", 4, 0));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        unsigned attr = 0;
        while (dos::findnext(&rec) == 0)
            if (std::string(rec.name) == "F500.TXT") attr = rec.attrib;
        EXPECT_EQ(dos::Hidden | dos::Archive, attr);
    }
    // Bits kept for the run where the file system holds none.
    dos::faults::refuseExtendedAttributes(true);
    ASSERT_EQ(0, dos::setfileattr("D:\\BIG\\F30.TXT", dos::Hidden | dos::Archive));
    const auto refused = list("D:\\BIG\\*.*", 0x37);
    {
        const dos::CommandScope command;
        EXPECT_EQ(refused, list("D:\\BIG\\*.*", 0x37));
    }
    dos::faults::refuseExtendedAttributes(false);
}
