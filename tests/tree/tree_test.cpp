// The tree list of a drive: scanning, the tree file, paths rebuilt from the
// indentation, and the tree dialog's answers.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/faults.h"
#include "tree/tree_dialog.h"
#include "tree_fixture.h"

namespace {

struct Opened {
    int result = 0;
    std::vector<std::string> items;  // as the dialog opened
    std::vector<std::string> paths;  // SelectedPath of every line
    std::string answer;              // the caller's buffer afterwards
};

// Opens the tree dialog; `act` works it after its lines are recorded.
Opened openTree(std::function<void(owltest::DialogDriver&, TTreeDialog&)> act = nullptr) {
    Opened o;
    char result[81] = "unchanged";
    owltest::Script script;
    script.Dialog([&](owltest::DialogDriver& d) {
        auto& tree = static_cast<TTreeDialog&>(d.Dialog());
        o.items = d.Items(101);
        for (std::size_t i = 0; i < o.items.size(); ++i) {
            tree.list->SetSelIndex(static_cast<int>(i));
            const char* p = tree.SelectedPath();
            o.paths.push_back(p ? p : "(none)");
        }
        tree.list->SetSelIndex(-1);
        if (act) act(d, tree);
        else d.Click(IDCANCEL);
    });
    o.result = TestApp().ExecDialog(new TTreeDialog(nullptr, "DIALOG_1", result));
    EXPECT_TRUE(script.Errors().empty());
    o.answer = result;
    return o;
}

std::set<std::string> asSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

}  // namespace

class TreeScan : public TreeTest {};

TEST_F(TreeScan, ListsEveryVisibleDirectoryIndentedUnderItsParent) {
    makeDir('D', "DOS");
    makeDir('D', "WINDOWS/SYSTEM");
    makeDir('D', "A/X");
    makeDir('D', "A/B/C");
    makeDir('D', "B/X");
    makeDir('D', "D");
    makeDir('D', ".hidden/INSIDE");  // a hidden directory and what is below it stay out
    makeFile('D', "A/FILE.TXT");

    Opened o = openTree();  // no tree file: the drive is walked
    ASSERT_FALSE(o.items.empty());
    EXPECT_EQ(o.items[0], "D:\\");
    EXPECT_EQ(asSet(o.paths), (std::set<std::string>{"D:\\", "D:\\DOS", "D:\\WINDOWS", "D:\\WINDOWS\\SYSTEM",
                                                     "D:\\A", "D:\\A\\X", "D:\\A\\B", "D:\\A\\B\\C", "D:\\B",
                                                     "D:\\B\\X", "D:\\D"}));
    EXPECT_EQ(o.paths.size(), 11u);
    for (std::size_t i = 0; i < o.items.size(); ++i) {
        // Each line: two spaces per backslash of its path below the root,
        // then its own name, after its parent (pre-order).
        const std::string& p = o.paths[i];
        const int depth = i == 0 ? 0 : static_cast<int>(std::count(p.begin(), p.end(), '\\'));
        EXPECT_EQ(o.items[i], std::string(2 * depth, ' ') + (i == 0 ? p : p.substr(p.rfind('\\') + 1)));
        if (i > 0) {
            const std::string parent = depth == 1 ? "D:\\" : p.substr(0, p.rfind('\\'));
            auto at = std::find(o.paths.begin(), o.paths.end(), parent);
            EXPECT_LT(at - o.paths.begin(), static_cast<long>(i)) << p;
        }
    }
    EXPECT_FALSE(exists(path('D', "VESMOR.DIR")));  // a walk never writes the file
}

TEST_F(TreeScan, WriteStoresDepthAndFullPathPerLineAndOpeningReadsItBack) {
    makeDir('D', "A/B/C");
    makeDir('D', "D");
    makeDir('D', "E/B");
    Opened scanned = openTree([](owltest::DialogDriver& d, TTreeDialog&) {
        d.Click(104);  // WRITE
        d.Click(IDCANCEL);
    });
    std::string expect;
    for (std::size_t i = 0; i < scanned.items.size(); ++i) {
        const std::string& p = scanned.paths[i];
        char depth[4];
        std::snprintf(depth, sizeof depth, "%02d", i == 0 ? 0 : static_cast<int>(std::count(p.begin(), p.end(), '\\')));
        expect += std::string(depth) + " " + p + "\r\n";
    }
    const std::string file = readFile(path('D', "VESMOR.DIR"));
    EXPECT_EQ(file, expect);

    // A new directory is not seen until READ: the dialog loads the file.
    makeDir('D', "NEW");
    Opened loaded = openTree([](owltest::DialogDriver& d, TTreeDialog&) {
        d.Click(104);  // WRITE right after opening writes the same lines
        d.Click(103);  // READ walks the drive again
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(loaded.items, scanned.items);
    EXPECT_EQ(loaded.paths, scanned.paths);
    EXPECT_EQ(readFile(path('D', "VESMOR.DIR")), file);

    Opened reread = openTree([](owltest::DialogDriver& d, TTreeDialog&) {
        d.Click(103);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(reread.items, scanned.items);  // the file was not rewritten by READ
    std::vector<std::string> afterRead;
    openTree([&](owltest::DialogDriver& d, TTreeDialog&) {
        d.Click(103);
        afterRead = d.Items(101);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(afterRead.size(), scanned.items.size() + 1);
    EXPECT_NE(std::find(afterRead.begin(), afterRead.end(), "  NEW"), afterRead.end());
}

TEST_F(TreeScan, AWriteCutShortByAFullDiskKeepsThePreviousFile) {
    makeDir('D', "A/B");
    auto write = [&] {
        openTree([](owltest::DialogDriver& d, TTreeDialog&) {
            d.Click(103);  // READ
            d.Click(104);  // WRITE
            d.Click(IDCANCEL);
        });
    };
    write();
    const std::string before = readFile(path('D', "VESMOR.DIR"));
    ASSERT_FALSE(before.empty());
    makeDir('D', "NEW");
    dos::faults::failWritesAfter(10);
    write();
    dos::faults::clear();
    EXPECT_EQ(readFile(path('D', "VESMOR.DIR")), before);
    write();
    EXPECT_NE(readFile(path('D', "VESMOR.DIR")).find("NEW"), std::string::npos);
}

TEST_F(TreeScan, PathsThatTheFileCannotHoldAreLeftOutWithTheirSubtrees) {
    // D:\ and 7 levels of 8 characters: 3 + 7 * 9 = 66; two more make 84.
    std::string rel;
    for (int i = 0; i < 9; ++i) rel += (rel.empty() ? "" : "/") + std::string("LEVEL00") + char('0' + i);
    makeDir('D', rel);
    makeDir('D', "SHORT");
    openTree([](owltest::DialogDriver& d, TTreeDialog&) {
        d.Click(104);
        d.Click(IDCANCEL);
    });
    const std::string file = readFile(path('D', "VESMOR.DIR"));
    std::size_t lines = 0, at = 0;
    while ((at = file.find("\r\n", at)) != std::string::npos) ++lines, at += 2;
    // The root, SHORT and the levels whose lines fit: "%02d " + path + newline in 80 bytes.
    std::size_t fitting = 0;
    std::string p = "D:";
    for (int i = 0; i < 9; ++i) {
        p += "\\LEVEL00" + std::string(1, char('0' + i));
        if (p.size() <= 75) ++fitting;
    }
    EXPECT_EQ(lines, 2 + fitting);
    EXPECT_EQ(file.find("LEVEL008"), std::string::npos);
    Opened loaded = openTree();
    EXPECT_EQ(loaded.items.size(), 2 + fitting);
}

// Links: each host directory is walked once (a link to one already walked,
// or back to an ancestor, keeps its line without lines below), and a pseudo
// file system of the kernel is never walked.
TEST_F(TreeScan, LinksNeverLeadIntoALoopNorIntoProc) {
    makeDir('D', "A/SUB");
    makeDir('D', "B");
    std::filesystem::create_directory_symlink("..", path('D', "A/LOOP"));
    std::filesystem::create_directory_symlink(path('D', "A"), path('D', "B/LINK"));
    std::filesystem::create_directory_symlink("/proc", path('D', "PROC"));
    Opened o = openTree();
    const std::set<std::string> paths = asSet(o.paths);
    EXPECT_EQ(o.paths.size(), paths.size());
    for (const char* p : {"D:\\", "D:\\A", "D:\\B", "D:\\B\\LINK", "D:\\PROC"})
        EXPECT_EQ(paths.count(p), 1u) << p;
    // A's SUB and LOOP once, below whichever of A and B\LINK came first.
    for (const std::string name : {"SUB", "LOOP"})
        EXPECT_EQ(paths.count("D:\\A\\" + name) + paths.count("D:\\B\\LINK\\" + name), 1u) << name;
    EXPECT_EQ(o.paths.size(), 7u);
}

// Escape stops a walk: the list keeps what was read.
TEST_F(TreeScan, EscapeStopsTheWalk) {
    for (int i = 0; i < 50; ++i) makeDir('D', "DIR" + std::to_string(i) + "/SUB");
    owltest::SetKeyState(VK_ESCAPE, true);
    Opened o = openTree();
    owltest::SetKeyState(VK_ESCAPE, false);
    ASSERT_GE(o.items.size(), 2u);
    EXPECT_LT(o.items.size(), 101u);
}

// A drive whose tree file cannot be written keeps the tree WRITE was asked
// to store, for the run: the next opening shows it without a walk.
TEST_F(TreeScan, ATreeThatCannotBeWrittenIsKeptForTheRun) {
    makeDir('D', "OLD");
    dos::faults::failPath("VESMOR.DIR", dos::faults::All, 5);
    Opened written = openTree([](owltest::DialogDriver& d, TTreeDialog&) {
        d.Click(104);
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(exists(path('D', "VESMOR.DIR")));
    makeDir('D', "NEW");  // not seen until READ, as with a file
    Opened kept = openTree();
    EXPECT_EQ(kept.items, written.items);
    dos::faults::clear();
    // Once the file can be written it is the tree again.
    openTree([](owltest::DialogDriver& d, TTreeDialog&) {
        d.Click(103);
        d.Click(104);
        d.Click(IDCANCEL);
    });
    EXPECT_TRUE(exists(path('D', "VESMOR.DIR")));
    EXPECT_EQ(openTree().items.size(), written.items.size() + 1);
}

class TreeFileLoader : public TreeTest {};

TEST_F(TreeFileLoader, SurvivesAnyContent) {
    makeDir('D', "REAL");
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> items;
    };
    const std::string longLine = "01 D:\\" + std::string(120, 'L') + "\r\n";
    const std::vector<std::string> walked = {"D:\\", "  REAL"};
    const Case cases[] = {
        {"CR LF lines", "00 D:\\\r\n01 D:\\A\r\n02 D:\\A\\B\r\n", {"D:\\", "  A", "    B"}},
        {"LF lines and no final newline", "00 D:\\\n01 D:\\A\n02 D:\\A\\B", {"D:\\", "  A", "    B"}},
        {"short lines are passed over", "00 D:\\\r\n01\r\n\r\n0\r\n01 \r\n01 D:\\A\r\n", {"D:\\", "  A"}},
        {"a line too long is passed over", "00 D:\\\r\n" + longLine + "01 D:\\A\r\n", {"D:\\", "  A"}},
        {"depths that are no numbers or a second root", "00 D:\\\r\nxx D:\\A\r\n-1 D:\\B\r\n00 D:\\C\r\n01 D:\\E\r\n",
         {"D:\\", "  E"}},
        {"a deep depth is kept as long as its line fits", "00 D:\\\r\n99 D:\\A\r\n79 D:\\B\r\n",
         {"D:\\", std::string(158, ' ') + "B"}},
        {"a first line that is no root: the drive is walked", "garbage\r\n01 D:\\A\r\n", walked},
        {"an empty file: the drive is walked", "", walked},
        {"binary junk", std::string("\0\xff\x01\n\x81\\\n", 7), walked},
    };
    for (const Case& c : cases) {
        makeFile('D', "VESMOR.DIR", c.content);
        Opened o = openTree();
        EXPECT_EQ(o.items, c.items) << c.what;
    }
    ::unlink(path('D', "VESMOR.DIR").c_str());
    EXPECT_EQ(openTree().items, walked) << "no file";
}

class TreeDialog : public TreeTest {};

TEST_F(TreeDialog, AnswersThroughTheCallersBuffer) {
    makeDir('D', "A/X");
    makeDir('D', "B/X");
    struct Case {
        const char* what;
        std::function<void(owltest::DialogDriver&, TTreeDialog&)> act;
        int result;
        std::string answer;  // "X" stands for the path of the line chosen
    };
    int chosen = -1;
    auto lineOf = [&](TTreeDialog& t, const char* path) {
        for (int i = 0; i < t.list->GetCount(); ++i) {
            t.list->SetSelIndex(i);
            const char* p = t.SelectedPath();
            if (p && std::strcmp(p, path) == 0) return i;
        }
        return -1;
    };
    const Case cases[] = {
        {"OK on a line", [&](owltest::DialogDriver& d, TTreeDialog& t) {
             chosen = lineOf(t, "D:\\B\\X");
             d.Select(101, chosen);
             d.Click(IDOK);
         }, IDOK, "D:\\B\\X"},
        {"double click", [&](owltest::DialogDriver& d, TTreeDialog& t) { d.DoubleClick(101, lineOf(t, "D:\\A\\X")); },
         IDOK, "D:\\A\\X"},
        {"OK with nothing selected gives the root", [](owltest::DialogDriver& d, TTreeDialog&) { d.Click(IDOK); },
         IDOK, "D:\\"},
        {"Log Disk", [](owltest::DialogDriver& d, TTreeDialog&) {
             d.Focus(102);
             d.Click(102);
         }, IDCANCEL, "\x01"},
        {"Cancel", [](owltest::DialogDriver& d, TTreeDialog&) { d.Key(VK_ESCAPE); }, IDCANCEL, ""},
    };
    for (const Case& c : cases) {
        Opened o = openTree(c.act);
        EXPECT_EQ(o.result, c.result) << c.what;
        if (c.answer == "\x01") EXPECT_EQ(o.answer[0], '\x01') << c.what;  // only the first byte is set
        else EXPECT_EQ(o.answer, c.answer) << c.what;
    }
}
