// Every file command over a tree of names that Linux allows and DOS never
// made: control characters, bytes that are not UTF-8, 255-byte names, the
// characters DOS reserves, device names, leading and trailing dots and
// spaces, 10,000 names of one prefix, a directory chain 4,000 bytes deep,
// link loops, dangling links, a FIFO, a socket, and entries that vanish
// during a walk. No command crashes or hangs; every regular file arrives
// whole or the command said so; nothing outside the selection changes.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fileops_fixture.h"
#include "platform/lha/lha.h"
#include "fileops/file_exist_dialog.h"

namespace {

// What lstat sees of a host tree: for each relative path, its kind and, for
// regular files, the bytes, for links, the target.
struct Node {
    char kind;  // 'f' file, 'd' directory, 'l' link, 's' special
    std::string data;
    unsigned mode;
    long mtime;
    bool operator==(const Node& o) const {
        return kind == o.kind && data == o.data && mode == o.mode && (kind == 'd' || mtime == o.mtime);
    }
};
using Snapshot = std::map<std::string, Node>;

void snap(const std::string& root, const std::string& rel, Snapshot& out) {
    DIR* d = ::opendir((root + rel).c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    ::closedir(d);
    for (const std::string& n : names) {
        const std::string r = rel + "/" + n;
        struct stat st;
        if (::lstat((root + r).c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) {
            out[r] = {'f', TempDrivesScope::readFile(root + r), st.st_mode, st.st_mtime};
        } else if (S_ISDIR(st.st_mode)) {
            out[r] = {'d', "", st.st_mode, 0};
            snap(root, r, out);
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t k = ::readlink((root + r).c_str(), target, sizeof target);
            out[r] = {'l', std::string(target, k > 0 ? static_cast<std::size_t>(k) : 0), st.st_mode, st.st_mtime};
        } else {
            out[r] = {'s', "", st.st_mode, st.st_mtime};
        }
    }
}

Snapshot snapshot(const std::string& root) {
    Snapshot s;
    snap(root, "", s);
    return s;
}

// The contents of the regular files, each once.
std::multiset<std::string> contents(const Snapshot& s) {
    std::multiset<std::string> c;
    for (const auto& [path, node] : s)
        if (node.kind == 'f') c.insert(node.data);
    return c;
}

void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a = {};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << path;
    ::close(fd);
}

}  // namespace

class HostileNames : public FileOpsTest {
protected:
    static constexpr int Many = 10000;

    // D:\H holds the hostile tree; D:\KEEP (never selected) and D:\OUTSIDE
    // (the target of a link inside the tree) must never change.
    void SetUp() override {
        FileOpsTest::SetUp();
        auto file = [this](const std::string& rel, std::size_t size = 0) {
            // Unique contents, so that a file is recognised wherever it arrives.
            std::string data = "<" + rel + ">";
            while (data.size() < size) data += data;
            makeFile('D', "H/" + rel, data);
        };
        const char* names[] = {
            "new\nline.txt", "tab\there.txt", "ctl\x01\x02\x1b\x7f.txt", "bad\xff\xfe.bin", "latin\xe9.txt",
            "\x82\xa0\x82\xa2.txt",  // Shift JIS bytes, not UTF-8
            "back\\slash.txt", "co:lon.txt", "star*.txt", "what?.txt", "quo\"te.txt", "less<.txt", "more>.txt",
            "pi|pe.txt", ".lead.txt", "trail.", "trail..", " lead space.txt", "trail space.txt ", "...", ". .",
            " ", "CON", "NUL", "AUX", "COM1", "con.txt", "PRN.TXT", "case.txt", "CASE.TXT", "$(rm -rf x);.txt",
        };
        for (const char* n : names) {
            file(n);
            file(std::string("SUB/") + n);
        }
        file(std::string(251, 'L') + ".txt");  // 255 bytes
        std::string kana;
        for (int i = 0; i < 85; ++i) kana += "\xe3\x81\x82";  // 255 bytes of UTF-8
        file(kana);
        file("PLAIN.TXT", 3 << 20);
        for (int i = 0; i < Many; ++i) file("MANY/prefix" + std::to_string(i) + ".txt");
        std::string deep = "DEEP";
        while (deep.size() < 4000) deep += "/" + std::string(99, 'd');
        file(deep + "/bottom.txt");
        makeFile('D', "OUTSIDE/target.txt", "outside");
        makeFile('D', "KEEP/keep.txt", "keep");
        // Regular files beside the links and the special files.
        for (const char* dir : {"LOOPS", "LINKS", "SPECIAL"})
            for (const char* n : {"/r1.txt", "/r2.txt", "/r3.txt"}) file(dir + std::string(n));
        for (const auto& [link, target] : std::vector<std::pair<std::string, std::string>>{
                 {"LOOPS/self", "self"}, {"LOOPS/a", "b"}, {"LOOPS/b", "a"}, {"LOOPS/up", "."},
                 {"LOOPS/dangling", "missing/none"}, {"LINKS/outside", "../../OUTSIDE"},
                 {"LINKS/outfile", "../../OUTSIDE/target.txt"}})
            EXPECT_EQ(::symlink(target.c_str(), path('D', "H/" + link).c_str()), 0) << link;
        EXPECT_EQ(::mkfifo(path('D', "H/SPECIAL/fifo").c_str(), 0644), 0);
        makeSocket(path('D', "H/SPECIAL/sock"));
        before = snapshot(path('D'));
    }

    // Every entry of the window but "." and "..", marked.
    void MarkAll() {
        for (std::int32_t i = 0; i < window->count; ++i) {
            TFname& e = window->entries.at(i);
            if (std::strcmp(e.name, ".") != 0 && std::strcmp(e.name, "..") != 0) e.attr |= TFname::Marked;
        }
    }

    // Presses a key with every dialog answered OK (a line input first gets
    // the text `line(n)` for its n-th time) or, with `okBoxes`, every message
    // box; returns what was shown.
    std::vector<owltest::Seen> Run(int vk, std::function<std::string(int)> line = nullptr, bool okBoxes = false,
                                   bool ctrl = false) {
        owltest::Script script;
        auto asked = std::make_shared<int>(0);
        for (int i = 0; i < 3000; ++i) {
            if (okBoxes) {
                script.MessageBox(IDOK);
                continue;
            }
            script.Dialog([line, asked](owltest::DialogDriver& d) {
                if (line && d.Dialog().ResourceName() == "#32514") d.SetText(ID_INPUT, line((*asked)++).c_str());
                d.Click(IDOK);
            });
        }
        Press(vk, false, ctrl);
        return script.Log();
    }

    // What changed outside D:\H (and outside `also`, a destination).
    void ExpectOutsideUnchanged(const std::string& also = "") {
        const Snapshot now = snapshot(path('D'));
        for (const auto& [p, node] : before) {
            if (p.rfind("/H/", 0) == 0 || p == "/H") continue;
            auto it = now.find(p);
            ASSERT_TRUE(it != now.end()) << "gone: " << p;
            EXPECT_TRUE(it->second == node) << "changed: " << p;
        }
        for (const auto& [p, node] : now) {
            if (p.rfind("/H", 0) == 0 || (!also.empty() && p.rfind(also, 0) == 0)) continue;
            EXPECT_TRUE(before.count(p)) << "appeared: " << p;
        }
    }

    Snapshot before;
};

namespace {

// The regular files of `from` below `under` whose bytes are in none of `places`.
std::vector<std::string> missing(const Snapshot& from, const std::string& under, const std::vector<Snapshot>& places) {
    std::multiset<std::string> found;
    for (const Snapshot& s : places) {
        const std::multiset<std::string> c = contents(s);
        found.insert(c.begin(), c.end());
    }
    std::vector<std::string> lost;
    for (const auto& [p, node] : from)
        if (node.kind == 'f' && p.rfind(under, 0) == 0 && !found.count(node.data)) lost.push_back(p);
    return lost;
}

Snapshot below(const Snapshot& s, const std::string& under) {
    Snapshot out;
    for (const auto& [p, node] : s)
        if (p.rfind(under, 0) == 0) out[p] = node;
    return out;
}

// Below D:\ a DOS path of 79 characters holds at most 39 names.
bool beyondDos(const std::string& hostRelative) {
    return std::count(hostRelative.begin(), hostRelative.end(), '/') > 39;
}

std::string shown(const std::vector<owltest::Seen>& log) {
    std::string t;
    for (const owltest::Seen& s : log) t += "[" + s.caption + (s.messageBox ? ": " + s.text : s.resource) + "]";
    return t;
}

}  // namespace

TEST_F(HostileNames, EveryEntryIsListedOnceUnderANameThatReachesIt) {
    for (const char* dir : {"H", "H/SUB", "H/LOOPS", "H/LINKS", "H/SPECIAL", "H/MANY"}) {
        SCOPED_TRACE(dir);
        std::string dosDir = std::string("D:\\") + dir;
        for (char& c : dosDir)
            if (c == '/') c = '\\';
        std::set<std::string> names, hosts;
        int found = 0;
        dos::find_t f;
        for (int r = dos::findfirst((dosDir + "\\*.*").c_str(), 0x37, &f); r == 0; r = dos::findnext(&f)) {
            if (!std::strcmp(f.name, ".") || !std::strcmp(f.name, "..")) continue;
            ++found;
            EXPECT_TRUE(names.insert(f.name).second) << "listed twice: " << f.name;
            std::string host;
            ASSERT_EQ(dos::hostPath((dosDir + "\\" + f.name).c_str(), host), 0) << f.name;
            EXPECT_TRUE(hosts.insert(host).second) << f.name << " reaches an entry another name reaches";
            EXPECT_TRUE(TempDrivesScope::exists(host)) << f.name;
        }
        int onHost = 0;
        for (const auto& [p, node] : before)
            if (p.rfind(std::string("/") + dir + "/", 0) == 0 && p.find('/', std::strlen(dir) + 2) == std::string::npos)
                ++onHost;
        // Links that lead nowhere are listed too, as DOS files that cannot be opened.
        EXPECT_EQ(found, onHost);
    }
    TFileWindow& w = Open("D:\\H");
    EXPECT_GT(w.count, 30);
    // The tree of the drive: walked (through the loops and down the chain as
    // far as DOS paths go), written to the tree file and read again.
    const std::vector<owltest::Seen> log = Run('T');
    EXPECT_FALSE(log.empty());
    ExpectOutsideUnchanged("/VESMOR.DIR");
}

class HostileTransfer : public HostileNames, public ::testing::WithParamInterface<const char*> {};

// Copy and move, on the same drive and to another: the source of a copy stays
// as it was, a move loses no file, and what fits DOS arrives byte for byte.
TEST_P(HostileTransfer, EveryFileArrivesWholeOrStaysWhereItWas) {
    const std::string dest = GetParam();
    const bool move = dest.find("MOVED") != std::string::npos;
    const char drive = dest[0];
    makeDir(drive, dest.substr(3));
    Open("D:\\H");
    MarkAll();
    const std::vector<owltest::Seen> log = Run(move ? 'M' : 'C', [&](int) { return dest; });
    const Snapshot after = snapshot(path('D'));
    const Snapshot arrived = below(drive == 'D' ? after : snapshot(path(drive)), "/" + dest.substr(3));
    if (!move) {
        EXPECT_TRUE(below(after, "/H/") == below(before, "/H/")) << "the source changed";
    }
    const std::vector<std::string> lost = missing(before, "/H/", {below(after, "/H/"), arrived});
    EXPECT_TRUE(lost.empty()) << lost.size() << " files lost, the first " << lost.front();
    // A file that did not arrive was reported, or lies where no DOS path reaches.
    const bool reported = std::any_of(log.begin(), log.end(), [](const owltest::Seen& s) { return s.messageBox; });
    for (const std::string& p : missing(before, "/H/", {arrived}))
        EXPECT_TRUE(reported || beyondDos(p)) << "neither arrived nor reported: " << p << " " << shown(log);
    ExpectOutsideUnchanged(drive == 'D' ? "/" + dest.substr(3) : "");
}

INSTANTIATE_TEST_SUITE_P(, HostileTransfer,
                         ::testing::Values("E:\\DST", "D:\\DST", "E:\\MOVED", "D:\\MOVED"));

// Delete, Rename, Attr and Time over the whole tree: what they change stays
// inside it, a link is handled as itself (never what it points to), and no
// file is lost to a rename.
TEST_F(HostileNames, DeleteRemovesTheSelectionAndNothingBeyondIt) {
    Open("D:\\H");
    MarkAll();
    const std::vector<owltest::Seen> log = Run('D', nullptr, true);
    const bool reported = std::any_of(log.begin(), log.end(), [](const owltest::Seen& s) {
        return s.messageBox && s.caption != "File Delete";
    });
    EXPECT_FALSE(exists(path('D', "H/PLAIN.TXT")));
    EXPECT_FALSE(exists(path('D', "H/MANY")));
    const Snapshot left = below(snapshot(path('D')), "/H/");
    for (const auto& [p, node] : left) {
        if (node.kind == 'f') {
            EXPECT_TRUE(reported || beyondDos(p)) << "left without a word: " << p;
        }
    }
    ExpectOutsideUnchanged();
}

TEST_F(HostileNames, RenameAttributesAndTimesKeepEveryFileAndStayInside) {
    Open("D:\\H");
    MarkAll();
    Run('N', [](int n) { return "R" + std::to_string(n); });
    EXPECT_FALSE(exists(path('D', "H/PLAIN.TXT")));
    EXPECT_EQ(contents(below(snapshot(path('D')), "/H/")), contents(below(before, "/H/")));
    ExpectOutsideUnchanged();

    Open("D:\\H");
    MarkAll();
    Run('A');
    MarkAll();
    Run('T', nullptr, false, true);
    // Every file listed now carries the first entry's time.
    std::set<std::uint32_t> times;
    dos::find_t f;
    for (int r = dos::findfirst("D:\\H\\*.*", 0x27, &f); r == 0; r = dos::findnext(&f))
        times.insert(static_cast<std::uint32_t>(f.wr_date) << 16 | f.wr_time);
    EXPECT_EQ(times.size(), 1u);
    EXPECT_EQ(contents(below(snapshot(path('D')), "/H/")), contents(below(before, "/H/")));
    ExpectOutsideUnchanged();
}

// Packing every file of each directory of the tree, then unpacking the
// archive: each file comes back byte for byte or the archiver said it failed.
TEST_F(HostileNames, PackedFilesUnpackByteForByte) {
    makeDir('D', "PACK");
    unsigned drives = 0;
    ASSERT_EQ(dos::setdrive(4, &drives), 0);
    for (const char* dir : {"H", "H\\SUB", "H\\LOOPS", "H\\LINKS", "H\\SPECIAL", "H\\MANY"}) {
        SCOPED_TRACE(dir);
        ASSERT_EQ(dos::chdir((std::string("D:\\") + dir).c_str()), 0);
        std::vector<std::string> files;
        dos::find_t f;
        for (int r = dos::findfirst("*.*", 0x27, &f); r == 0; r = dos::findnext(&f)) files.push_back(f.name);
        ASSERT_FALSE(files.empty());
        char out[2000];
        bool failed = false;
        for (std::size_t i = 0; i < files.size(); i += 100) {
            std::string command = "a D:\\PACK\\P.LZH";
            for (std::size_t k = i; k < files.size() && k < i + 100; ++k) command += " " + files[k];
            failed |= LHA(command.c_str(), out, sizeof out) != 0;
        }
        if (dos::access("D:\\PACK\\P.LZH", 0) != 0) {  // nothing could be added
            EXPECT_TRUE(failed);
            continue;
        }
        ASSERT_EQ(LHA("x D:\\PACK\\P.LZH D:\\UNPACK\\", out, sizeof out), 0) << out;
        std::string hostDir = std::string("/") + dir;
        std::replace(hostDir.begin(), hostDir.end(), '\\', '/');
        Snapshot packed;
        for (const auto& [p, node] : below(before, hostDir + "/"))
            if (p.find('/', hostDir.size() + 1) == std::string::npos) packed[p] = node;
        const std::vector<std::string> lost = missing(packed, "/", {below(snapshot(path('D')), "/UNPACK/")});
        for (const std::string& p : lost) EXPECT_TRUE(failed) << "neither unpacked nor reported: " << p;
            ASSERT_EQ(dos::unlink("D:\\PACK\\P.LZH"), 0);
        std::filesystem::remove_all(path('D', "UNPACK"));
    }
    ExpectOutsideUnchanged("/PACK");
}

// Entries that vanish while a copy walks their directory: the copy goes on
// with what is left, and no target receives another file's bytes.
TEST_F(HostileNames, EntriesVanishingDuringACopyNeverOverwriteOthers) {
    for (int i = 0; i < 30; ++i) {
        makeFile('D', "V/v" + std::to_string(i) + ".txt", "source " + std::to_string(i));
        makeFile('E', "VD/V/v" + std::to_string(i) + ".txt", "old");
    }
    makeFile('D', "V/GONE/inner.txt", "inner");
    Open("D:\\");
    Mark({"V"});
    owltest::Script script;
    script.Dialog([](owltest::DialogDriver& d) {
        d.SetText(ID_INPUT, "E:\\VD");
        d.Click(IDOK);
    });
    script.Dialog([&](owltest::DialogDriver& d) {
        // The first collision: the whole source goes now (the file being
        // copied is open already and still reads).
        for (int i = 0; i < 30; ++i) ::unlink(path('D', "V/v" + std::to_string(i) + ".txt").c_str());
        std::filesystem::remove_all(path('D', "V/GONE"));
        d.Click(TFileExistDialog::Overwrite);
    });
    Press('C');
    for (int i = 0; i < 30; ++i) {
        const std::string got = readFile(path('E', "VD/V/v" + std::to_string(i) + ".txt"));
        EXPECT_TRUE(got == "old" || got == "source " + std::to_string(i)) << i << ": " << got;
    }
    EXPECT_FALSE(exists(path('E', "VD/V/GONE/inner.txt")));
}
