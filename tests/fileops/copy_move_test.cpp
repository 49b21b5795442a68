// Copy and move through the file window: the destination prompt, the File
// Exist decision table in its three columns, the Shift-for-all rule, and
// what must never be lost (own source, own subtree, read errors, full disks,
// paths over 80 characters).
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ctime>
#include <string>
#include <vector>

#include "fileops/command_walker.h"
#include "fileops_fixture.h"
#include "platform/dos/faults.h"
#include "platform/memory/faults.h"
#include "platform/memory/global_memory.h"
#include "platform/text/sjis.h"

namespace {

// Two fixed modification times with Older strictly before Newer let the decision table set up
// source-newer, source-older and equal cases; the equal case uses Older for both sides.
constexpr std::time_t Older = 1577880000;  // 2020-01-01
constexpr std::time_t Newer = 1609502400;  // 2021-01-01

// MoveOther puts the destination on E:, so the move goes across drives; MoveSame keeps it on D:,
// where Prepare builds the source.
enum class Mode { Copy, MoveOther, MoveSame };

// Walks the entries of dir in the order the file system returns them and returns true only if a is
// met before b. It returns false if b comes first or neither name is found. Tests use it because
// the walk handles names in this order, not in creation or alphabetical order.
bool listedBefore(const char* dir, const char* a, const char* b) {
    dos::find_t f;
    std::string pattern = std::string(dir) + "\\*.*";
    // The loop ends on the first nonzero return from findfirst or findnext, which includes an
    // empty or missing directory.
    for (int r = dos::findfirst(pattern.c_str(), 0x37, &f); r == 0; r = dos::findnext(&f)) {
        if (std::strcmp(f.name, a) == 0) return true;
        if (std::strcmp(f.name, b) == 0) return false;
    }
    return false;
}

}  // namespace

// Adds Prepare to the shared fixture so that each decision-table row gets its own fresh tree.
class CopyMove : public FileOpsTest {
protected:
    // D:\<c>\SRC holds A.TXT and B.TXT; the destination (on D: or on E:)
    // holds SRC\A.TXT already. The window lists D:\<c> with SRC marked.
    struct Layout {
        std::string dir, dest, target, source, other, otherTarget;
        bool otherAfter;  // B comes after A in directory order
    };
    // Only A.TXT collides, because B.TXT has no counterpart under DST\SRC. Each row passes a
    // distinct c, so no row sees files left by another. The returned paths come in two forms: DOS
    // form (dir, dest) for Open and the prompt, and host form via path() for readFile and exists.
    Layout Prepare(const std::string& c, Mode mode, std::time_t sourceTime, std::time_t targetTime) {
        Layout l;
        const char drive = mode == Mode::MoveOther ? 'E' : 'D';
        // B keeps a fixed time because it never meets the File Exist dialog; only A's time matters
        // to the U rule.
        makeFile('D', c + "/SRC/B.TXT", "source-B", Older);
        makeFile('D', c + "/SRC/A.TXT", "source-A", sourceTime);
        makeFile(drive, c + "/DST/SRC/A.TXT", "target", targetTime);
        l.dir = "D:\\" + c;
        l.dest = std::string(1, drive) + ":\\" + c + "\\DST";
        l.source = path('D', c + "/SRC/A.TXT");
        l.other = path('D', c + "/SRC/B.TXT");
        l.target = path(drive, c + "/DST/SRC/A.TXT");
        l.otherTarget = path(drive, c + "/DST/SRC/B.TXT");
        // This is measured from the real listing after the files exist, so otherAfter holds only
        // when B is reached after the answer given for A.
        l.otherAfter = listedBefore((l.dir + "\\SRC").c_str(), "A.TXT", "B.TXT");
        return l;
    }
};

// The destination setter either takes the whole path or refuses it and leaves the field empty; it
// never keeps a truncated prefix. NoWindow is the smallest window the walker can be built on: an
// empty listing and a caption that is ignored.
TEST(CommandWalker, DestinationIsRefusedRatherThanCut) {
    class NoWindow : public TWalkerWindow {
        TFnameArray& ListingEntries() override { return entries; }
        void ShowCaption(const char*) override {}
        TFnameArray entries;
    } window;
    TCommandWalker walker(window, 0);
    const std::string fits = "C:\\" + std::string(78, 'D');  // 81 characters
    ASSERT_TRUE(walker.SetDestination(fits.c_str()));
    EXPECT_EQ(std::string(walker.destination), fits);
    // One more character (82) makes SetDestination return false, and the earlier 81-character
    // value is cleared as well.
    EXPECT_FALSE(walker.SetDestination((fits + "X").c_str()));
    EXPECT_STREQ(walker.destination, "");
}

// With nothing to collide, a marked directory (with a hidden file in a subdirectory), a read-only
// file and a plain file all reach E:. For each file the packed DOS date and time words and the
// attribute byte must match the source.
TEST_F(CopyMove, CopyWithoutCollisionKeepsDateTimeAndAttributes) {
    makeFile('D', "W/SRC/RO.TXT", "read only", Older);
    makeFile('D', "W/SRC/SUB/H.TXT", std::string(200000, 'h'), Newer);
    makeFile('D', "W/PLAIN.TXT", "plain", Newer);
    makeDir('E', "DST");
    // The attributes are set before Open so the listing and the walk see them; a read-only source
    // must still be copied, and its target keeps ReadOnly (checked further down).
    ASSERT_EQ(dos::setfileattr("D:\\W\\SRC\\RO.TXT", dos::ReadOnly | dos::Archive), 0);
    ASSERT_EQ(dos::setfileattr("D:\\W\\SRC\\SUB\\H.TXT", dos::Hidden), 0);
    Open("D:\\W");
    Mark({"SRC", "PLAIN.TXT"});
    owltest::Script script;
    answerLine(script, "E:\\DST");
    Press('C');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(script.Log().size(), 1u);  // the prompt only: nothing collided
    EXPECT_EQ(script.Log()[0].caption, "Copy File");
    for (const char* p : {"SRC\\RO.TXT", "SRC\\SUB\\H.TXT", "PLAIN.TXT"}) {
        std::string from = std::string("D:\\W\\") + p, to = std::string("E:\\DST\\") + p;
        // fd/ft hold the source's packed date and time, and td/tt hold the target's; the raw words
        // are compared, not converted times.
        std::uint16_t fd, ft, td, tt;
        ASSERT_TRUE(TimeOf(from.c_str(), fd, ft)) << p;
        ASSERT_TRUE(TimeOf(to.c_str(), td, tt)) << p;
        EXPECT_EQ(fd, td) << p;
        EXPECT_EQ(ft, tt) << p;
        EXPECT_EQ(AttrOf(to.c_str()), AttrOf(from.c_str())) << p;
    }
    EXPECT_EQ(readFile(path('E', "DST/SRC/SUB/H.TXT")), std::string(200000, 'h'));
    EXPECT_EQ(readFile(path('E', "DST/PLAIN.TXT")), "plain");
    EXPECT_EQ(AttrOf("E:\\DST\\SRC\\RO.TXT") & dos::ReadOnly, dos::ReadOnly);
    // A copy never removes its source, read-only or not.
    EXPECT_TRUE(exists(path('D', "W/SRC/RO.TXT")));
}

// Each row names the mode, the key pressed in the File Exist dialog, the two file times, whether
// the target is read-only, and the outcomes. For example, "copy U older" has source Older and
// target Newer: U keeps the target, the source stays, and B is still copied. "other drive N"
// instead ends the walk, so B is neither moved nor copied.
TEST_F(CopyMove, FileExistDecisionTable) {
    struct Case {
        const char* what;
        Mode mode;
        int key;            // 'U', 'O', 'C', 'N', or Escape
        std::time_t sourceTime, targetTime;
        bool readOnlyTarget;
        const char* newName;  // for C: typed name, or null for Cancel
        const char* target;   // content of the target afterwards
        bool sourceStays;
        bool walkGoesOn;      // B, after A in directory order, is still handled
    };
    const Case cases[] = {
        {"copy U newer", Mode::Copy, 'U', Newer, Older, false, nullptr, "source-A", true, true},
        {"copy U newer over read-only", Mode::Copy, 'U', Newer, Older, true, nullptr, "source-A", true, true},
        {"copy U older", Mode::Copy, 'U', Older, Newer, false, nullptr, "target", true, true},
        {"copy U equal", Mode::Copy, 'U', Older, Older, false, nullptr, "target", true, true},
        {"copy O", Mode::Copy, 'O', Older, Newer, true, nullptr, "source-A", true, true},
        {"copy C", Mode::Copy, 'C', Older, Older, false, "SRC\\NEW.TXT", "target", true, true},
        {"copy C cancelled", Mode::Copy, 'C', Older, Older, false, nullptr, "target", true, true},
        {"copy N", Mode::Copy, 'N', Newer, Older, false, nullptr, "target", true, true},
        {"copy closed", Mode::Copy, VK_ESCAPE, Newer, Older, false, nullptr, "target", true, false},
        {"other drive U newer", Mode::MoveOther, 'U', Newer, Older, false, nullptr, "source-A", false, true},
        {"other drive U older", Mode::MoveOther, 'U', Older, Newer, false, nullptr, "target", true, true},
        {"other drive O", Mode::MoveOther, 'O', Older, Newer, true, nullptr, "source-A", false, true},
        {"other drive C", Mode::MoveOther, 'C', Older, Older, false, "SRC\\NEW.TXT", "target", false, true},
        {"other drive C cancelled", Mode::MoveOther, 'C', Older, Older, false, nullptr, "target", true, true},
        {"other drive N", Mode::MoveOther, 'N', Newer, Older, false, nullptr, "target", true, false},
        {"other drive closed", Mode::MoveOther, VK_ESCAPE, Newer, Older, false, nullptr, "target", true, false},
        {"same drive U newer", Mode::MoveSame, 'U', Newer, Older, false, nullptr, "source-A", false, true},
        {"same drive U older", Mode::MoveSame, 'U', Older, Newer, false, nullptr, "target", true, true},
        {"same drive O", Mode::MoveSame, 'O', Older, Newer, false, nullptr, "source-A", false, true},
        {"same drive O on read-only", Mode::MoveSame, 'O', Older, Newer, true, nullptr, "target", true, false},
        {"same drive C", Mode::MoveSame, 'C', Older, Older, false, "SRC\\NEW.TXT", "target", false, true},
        {"same drive C cancelled", Mode::MoveSame, 'C', Older, Older, false, nullptr, "target", true, true},
        {"same drive N", Mode::MoveSame, 'N', Newer, Older, false, nullptr, "target", true, true},
        {"same drive closed", Mode::MoveSame, VK_ESCAPE, Newer, Older, false, nullptr, "target", true, false},
    };
    // n numbers the rows C0, C1, … as their directory names; walksObserved counts the rows where B
    // followed A and so checked the walk rule.
    int n = 0, walksObserved = 0;
    for (const Case& c : cases) {
        const std::string name = "C" + std::to_string(n++);
        Layout l = Prepare(name, c.mode, c.sourceTime, c.targetTime);
        const char drive = c.mode == Mode::MoveOther ? 'E' : 'D';
        // The attribute is set through the DOS path so the walker sees a read-only target, as in
        // "same drive O on read-only", where the move is expected to stop.
        if (c.readOnlyTarget) {
            const std::string t = l.dest + "\\SRC\\A.TXT";
            ASSERT_EQ(dos::setfileattr(t.c_str(), dos::ReadOnly | dos::Archive), 0);
        }
        Open(l.dir.c_str());
        Mark({"SRC"});
        owltest::Script script;
        answerLine(script, l.dest);
        std::string resource;
        // The handler records which dialog resource came up and answers it with the row's key,
        // VK_ESCAPE included.
        script.Dialog([&](owltest::DialogDriver& d) {
            resource = d.Dialog().ResourceName();
            d.Key(c.key);
        });
        // Answering C asks for a new name in a second prompt; it is either typed or cancelled, and
        // a cancelled rename leaves the target and source as they were.
        if (c.key == 'C') {
            if (c.newName) answerLine(script, c.newName);
            else script.DialogButton(IDCANCEL);
        }
        // The script answers in queue order: the destination prompt, the File Exist dialog, then
        // the rename prompt if one is queued.
        Press(c.mode == Mode::Copy ? 'C' : 'M');
        EXPECT_TRUE(script.Errors().empty()) << c.what;
        // Zero pending means every queued answer was used, so each expected dialog actually
        // appeared.
        EXPECT_EQ(script.Pending(), 0u) << c.what;
        // Copy and move show different File Exist resources, so a swapped dialog fails here even
        // if the files come out right.
        EXPECT_EQ(resource, c.mode == Mode::Copy ? "DIALOG_6" : "DIALOG_9") << c.what;
        EXPECT_EQ(readFile(l.target), c.target) << c.what;
        EXPECT_EQ(exists(l.source), c.sourceStays) << c.what;
        if (c.sourceStays) {
            EXPECT_EQ(readFile(l.source), "source-A") << c.what;
        }
        // The relative name SRC\NEW.TXT is placed under the destination, so the source's content
        // lands beside the untouched target.
        if (c.newName) {
            EXPECT_EQ(readFile(path(drive, name + "/DST/SRC/NEW.TXT")), "source-A") << c.what;
        }
        if (l.otherAfter) {
            ++walksObserved;
            EXPECT_EQ(exists(l.otherTarget), c.walkGoesOn) << c.what;
            // B is still at its source after a copy, or after a move whose walk stopped at A. For
            // "same drive U newer" the walk goes on and the mode is a move, so B must be gone from
            // SRC.
            EXPECT_EQ(exists(l.other), c.mode == Mode::Copy || !c.walkGoesOn) << c.what;
        }
    }
    // B is made first; a file system that lists it first leaves the walk
    // rules unobserved, which must not pass silently.
    EXPECT_GT(walksObserved, 0);
}

// Each of ONE and TWO has X, Y and Z, and DST has old X and Y for both, which makes four
// collisions and two files with no counterpart.
TEST_F(CopyMove, ShiftAppliesTheAnswerToEveryLaterCollision) {
    // Two selected directories with two collisions each.
    for (const char* d : {"ONE", "TWO"}) {
        for (const char* f : {"X.TXT", "Y.TXT", "Z.TXT"})
            makeFile('D', std::string("W/") + d + "/" + f, std::string("new ") + f, Newer);
        for (const char* f : {"X.TXT", "Y.TXT"})
            makeFile('D', std::string("DST/") + d + "/" + f, "old", Older);
    }
    struct Case {
        const char* what;
        int button;
        int dialogs;       // File Exist dialogs shown
        int overwritten;   // of the four collisions
    };
    const Case cases[] = {
        {"O with Shift: every collision overwritten, one dialog", 102, 1, 4},
        {"N with Shift: each selected name stops at its first collision", 104, 1, 0},
    };
    // Each row first restores the old X and Y targets and removes any Z copied by the row before,
    // so both rows start from the same destination.
    for (const Case& c : cases) {
        for (const char* d : {"ONE", "TWO"})
            for (const char* f : {"X.TXT", "Y.TXT"}) makeFile('D', std::string("DST/") + d + "/" + f, "old", Older);
        for (const char* d : {"ONE", "TWO"}) ::remove(path('D', std::string("DST/") + d + "/Z.TXT").c_str());
        Open("D:\\W");
        Mark({"ONE", "TWO"});
        owltest::Script script;
        answerLine(script, "D:\\DST");
        // Only one File Exist answer is queued, pressed with Shift held (second argument true);
        // any further dialog would find no answer and show up in Errors or in the dialog count.
        script.DialogButton(c.button, true);
        Press('C');
        EXPECT_TRUE(script.Errors().empty()) << c.what;
        int dialogs = 0;
        // File Exist dialogs are counted by resource name in the log, which also holds the
        // destination prompt.
        for (const owltest::Seen& s : script.Log()) dialogs += s.resource == "DIALOG_6";
        EXPECT_EQ(dialogs, c.dialogs) << c.what;
        int overwritten = 0;
        for (const char* d : {"ONE", "TWO"}) {
            for (const char* f : {"X.TXT", "Y.TXT"})
                overwritten += readFile(path('D', std::string("DST/") + d + "/" + f)) != "old";
            // Z does not collide: it is copied unless a collision before it stopped the walk.
            const bool zFirst = listedBefore((std::string("D:\\W\\") + d).c_str(), "Z.TXT", "X.TXT") &&
                                listedBefore((std::string("D:\\W\\") + d).c_str(), "Z.TXT", "Y.TXT");
            // With button 104 (N with Shift, per the row text), a name stops at its first
            // collision, so Z is copied only if it is listed before both X and Y. With 102 (O with
            // Shift), Z is always copied.
            if (c.button == 104)
                EXPECT_EQ(exists(path('D', std::string("DST/") + d + "/Z.TXT")), zFirst) << c.what << d;
            else
                EXPECT_TRUE(exists(path('D', std::string("DST/") + d + "/Z.TXT"))) << c.what << d;
        }
        EXPECT_EQ(overwritten, c.overwritten) << c.what;
    }
}

// An empty answer opens the tree; Cancel in the tree brings the prompt back, and a second empty
// answer reopens the tree. There the handler picks SUB in list 101 and confirms, so A.TXT goes to
// D:\DST\SUB.
TEST_F(CopyMove, AnEmptyDestinationOpensTheTreeAndCancelBringsThePromptBack) {
    makeFile('D', "W/A.TXT", "a");
    makeDir('D', "DST/SUB");
    Open("D:\\W");
    PutCursorOn("A.TXT");
    owltest::Script script;
    answerLine(script, "");          // the tree opens
    script.DialogButton(IDCANCEL);   // cancelled: the prompt again
    answerLine(script, "");
    script.Dialog([](owltest::DialogDriver& d) {
        // Items are matched by their exact text, including the leading spaces the list shows
        // before SUB.
        auto items = d.Items(101);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == "    SUB") d.Select(101, static_cast<int>(i));
        d.Click(IDOK);
    });
    Press('C');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(readFile(path('D', "DST/SUB/A.TXT")), "a");
    EXPECT_EQ(window->drive, 4);

    // Cancelling the first prompt of a move ends the command before anything is touched, so A.TXT
    // stays in W.
    script.DialogButton(IDCANCEL);  // cancelling the prompt ends the command
    Press('M');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(exists(path('D', "W/A.TXT")));
}

// The whole tree, down to SUB\DEEP, must reach DST and SRC must leave W.
TEST_F(CopyMove, MoveOfADirectoryOnTheSameDriveRecreatesTheTree) {
    makeFile('D', "W/SRC/A.TXT", "a");
    makeFile('D', "W/SRC/SUB/B.TXT", "b");
    makeFile('D', "W/SRC/SUB/DEEP/C.TXT", "c");
    makeDir('D', "DST");
    Open("D:\\W");
    PutCursorOn("SRC");
    owltest::Script script;
    answerLine(script, "\\DST");  // no drive letter: always by rename
    Press('M');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_FALSE(exists(path('D', "W/SRC")));
    EXPECT_EQ(readFile(path('D', "DST/SRC/A.TXT")), "a");
    EXPECT_EQ(readFile(path('D', "DST/SRC/SUB/DEEP/C.TXT")), "c");
    EXPECT_EQ(script.Log()[0].caption, "Move File");

    // Into a destination that does not exist: the selected directory stops at once.
    makeFile('D', "W/TWO/X.TXT", "x");
    Open("D:\\W");
    PutCursorOn("TWO");
    // The same script is reused, so this answer is queued after the ones already used.
    answerLine(script, "D:\\NOWHERE");
    Press('M');
    EXPECT_EQ(readFile(path('D', "W/TWO/X.TXT")), "x");
    EXPECT_FALSE(exists(path('D', "NOWHERE")));
}

// Escape is held down before the command starts, so the walk stops before either marked file is
// copied. It is released afterwards so later presses are not affected.
TEST_F(CopyMove, EscapeStopsAtTheNextFileAndEachLaterName) {
    makeFile('D', "W/A.TXT", "a");
    makeFile('D', "W/B.TXT", "b");
    makeDir('D', "DST");
    Open("D:\\W");
    Mark({"A.TXT", "B.TXT"});
    owltest::Script script;
    answerLine(script, "D:\\DST");
    owltest::SetKeyState(VK_ESCAPE, true);
    Press('C');
    owltest::SetKeyState(VK_ESCAPE, false);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_FALSE(exists(path('D', "DST/A.TXT")));
    EXPECT_FALSE(exists(path('D', "DST/B.TXT")));
}

// Escape in the middle of a large file: the copy stops within the next
// megabyte, the caption has shown the path and how far it was, and neither
// the partial target nor any trace of it stays; a move keeps its source.
TEST_F(CopyMove, EscapeInTheMiddleOfALargeFileLeavesNoPartialTarget) {
    // The source is 1 GiB (2^30 bytes).
    const long long size = 1LL << 30;
    for (int key : {'C', 'M'}) {
        // makeFile returns the host path, which is used here for truncate, file_size and remove.
        const std::string source = makeFile('D', "W/HUGE.DAT");
        ASSERT_EQ(::truncate(source.c_str(), size), 0);  // sparse: cheap to make, read as zeros
        makeDir('E', "DST");
        Open("D:\\W");
        PutCursorOn("HUGE.DAT");
        owltest::Script script;
        answerLine(script, "E:\\DST");
        std::string captionThen;
        bool ranOn = false;
        // The hook fires once 2^30/8 = 134,217,728 bytes are written. It reads the caption, where
        // 12.5% shows as 12, then holds Escape and arms a second hook 4 << 20 = 4,194,304 bytes
        // further on that must never fire.
        dos::faults::onWritesAfter(size / 8, [&] {
            char text[100] = "";
            GetWindowText(window, text, sizeof text);
            captionThen = text;
            owltest::SetKeyState(VK_ESCAPE, true);
            dos::faults::onWritesAfter(4 << 20, [&] { ranOn = true; });
        });
        Press(key);
        owltest::SetKeyState(VK_ESCAPE, false);
        // Hooks are cleared before the checks so none carries over into the move round or into
        // later tests.
        dos::faults::clear();
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(captionThen, "HUGE.DAT 12%");  // the path as the walk names it
        EXPECT_FALSE(ranOn) << static_cast<char>(key);
        // An empty E:\DST shows that no partial file stays under any name; the source size check
        // covers the move, which must keep its source.
        EXPECT_TRUE(std::filesystem::is_empty(path('E', "DST"))) << static_cast<char>(key);
        EXPECT_EQ(std::filesystem::file_size(source), static_cast<std::uintmax_t>(size));
        EXPECT_EQ(window->curDir, std::string("D:\\W"));  // the caption is the directory again
        // The source is removed so the move round builds HUGE.DAT again from scratch.
        std::filesystem::remove(source);
    }
}

// A separate suite name for the fault and refusal tests, which share the CopyMove fixture.
class CopyMoveFaults : public CopyMove {};

// Each destination resolves to the folder that already holds A and B: D:\W itself, "." relative to
// the window's directory, or F:\W through the alias. Neither file may be truncated by being opened
// as its own target.
TEST_F(CopyMoveFaults, ATargetThatIsItsOwnSourceIsRefused) {
    makeFile('D', "W/A.TXT", "precious");
    makeFile('D', "W/B.TXT", "other");
    AliasDrive('F', 'D');  // F: is the folder of D: under another letter
    struct Case {
        const char* what;
        int key;
        const char* dest;
        int answer;
    };
    const Case cases[] = {
        {"copy into its own directory, O", 'C', "D:\\W", 'O'},
        {"copy into its own directory, U", 'C', "D:\\W", 'U'},
        {"move on the same drive into its own directory, O", 'M', ".", 'O'},
        {"move by copy to the same folder through another drive, O", 'M', "F:\\W", 'O'},
        {"copy to the same folder through another drive, O", 'C', "F:\\W", 'O'},
    };
    for (const Case& c : cases) {
        Open("D:\\W");
        Mark({"A.TXT", "B.TXT"});
        owltest::Script script;
        answerLine(script, c.dest);
        // One answer is queued for each marked name; if both are used, refusing A did not end the
        // walk before B.
        script.Dialog([&](owltest::DialogDriver& d) { d.Key(c.answer); });
        script.Dialog([&](owltest::DialogDriver& d) { d.Key(c.answer); });
        Press(c.key);
        EXPECT_TRUE(script.Errors().empty()) << c.what;
        EXPECT_EQ(script.Pending(), 0u) << c.what;  // both names were asked: the first refusal went on
        EXPECT_EQ(readFile(path('D', "W/A.TXT")), "precious") << c.what;
        EXPECT_EQ(readFile(path('D', "W/B.TXT")), "other") << c.what;
    }
}

// SRC is offered both an absolute destination inside itself and a relative one, SRC\INNER. For
// copy and move alike, it must not land inside itself or lose A.TXT, while OTHER.TXT still reaches
// the destination.
TEST_F(CopyMoveFaults, ADirectoryIsNeverCopiedOrMovedIntoItsOwnSubtree) {
    makeFile('D', "W/SRC/A.TXT", "a");
    makeDir('D', "W/SRC/INNER");
    makeFile('D', "W/OTHER.TXT", "o");
    for (int key : {'C', 'M'}) {
        for (const char* dest : {"D:\\W\\SRC", "SRC\\INNER"}) {
            Open("D:\\W");
            Mark({"SRC", "OTHER.TXT"});
            owltest::Script script;
            answerLine(script, dest);
            Press(key);
            EXPECT_TRUE(script.Errors().empty()) << dest;
            EXPECT_FALSE(exists(path('D', "W/SRC/SRC"))) << dest;
            EXPECT_FALSE(exists(path('D', "W/SRC/INNER/SRC"))) << dest;
            EXPECT_EQ(readFile(path('D', "W/SRC/A.TXT")), "a") << dest;
            // The other selected name is still handled.
            const std::string other = std::string(dest) == "D:\\W\\SRC" ? "W/SRC/OTHER.TXT" : "W/SRC/INNER/OTHER.TXT";
            EXPECT_TRUE(exists(path('D', other))) << dest;
            // A move takes OTHER.TXT out of W, so it is made again; the copy placed inside SRC is
            // removed so the next round starts the same way.
            if (key == 'M') makeFile('D', "W/OTHER.TXT", "o");
            ::remove(path('D', other).c_str());
        }
    }
}

// Each row fails either every read of BIG.DAT or writes after a third of its size (300000/3 =
// 100000 or 1000/3 = 333 bytes). In every row the source must keep its full content and E:\DST
// must stay empty.
TEST_F(CopyMoveFaults, AFailedReadOrWriteNeverCostsTheSource) {
    struct Case {
        const char* what;
        int key;
        const char* dest;
        bool readFault;
        std::size_t size;  // a small file is read and written at once
    };
    const Case cases[] = {
        {"copy, read error", 'C', "E:\\DST", true, 300000},
        {"move to another drive, read error", 'M', "E:\\DST", true, 300000},
        {"move to another drive, disk full", 'M', "E:\\DST", false, 300000},
        {"copy, disk full", 'C', "E:\\DST", false, 300000},
        {"copy of a small file, read error", 'C', "E:\\DST", true, 1000},
        {"move of a small file to another drive, disk full", 'M', "E:\\DST", false, 1000},
        {"copy of a small file, disk full", 'C', "E:\\DST", false, 1000},
    };
    for (const Case& c : cases) {
        const std::string content(c.size, 'x');
        makeFile('D', "W/BIG.DAT", content);
        makeDir('E', "DST");
        // Faults from the row before are cleared before this row arms its own.
        dos::faults::clear();
        if (c.readFault) dos::faults::failPath("BIG.DAT", dos::faults::Read, dos::ReadFault);
        else dos::faults::failWritesAfter(static_cast<long long>(c.size / 3));
        Open("D:\\W");
        PutCursorOn("BIG.DAT");
        owltest::Script script;
        answerLine(script, c.dest);
        Press(c.key);
        dos::faults::clear();
        EXPECT_TRUE(script.Errors().empty()) << c.what;
        EXPECT_EQ(readFile(path('D', "W/BIG.DAT")), content) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(path('E', "DST"))) << c.what;  // no part of it, under any name
    }
}

// Another program writes the source while it is copied: a source that grew
// is copied whole (as the read that found its end saw it), one that shrank is
// no whole copy, and a move keeps it.
TEST_F(CopyMoveFaults, ASourceChangingSizeDuringTheCopyIsCopiedWholeOrNotAtAll) {
    // A 100,000-byte source spans more than the 63,488-byte buffer the comment gives, and a
    // 1,000-byte source fits in one read; Grown is how much the source gains.
    constexpr std::size_t Large = 100000, Grown = 70000;  // a copy buffer is 63,488 bytes
    struct Case {
        const char* what;
        int key;
        std::size_t size;  // of the source before the copy
        bool grows;        // in the first write of the copy; else it is cut to 10 bytes
    };
    const Case cases[] = {
        {"copy, a small file grows after its one read found its end", 'C', 1000, true},
        {"copy, a large file grows on the way", 'C', Large, true},
        {"move to another drive, a large file shrinks on the way", 'M', Large, false},
        {"copy, a large file shrinks on the way", 'C', Large, false},
    };
    for (const Case& c : cases) {
        const std::string source = path('D', "W/GROW.DAT"), before(c.size, 'a');
        makeFile('D', "W/GROW.DAT", before);
        makeDir('E', "DST");
        ::remove(path('E', "DST/GROW.DAT").c_str());
        // The first write resizes the source. Growing pads it with zero bytes, so a large copy
        // must equal the 170,000-byte file as it now stands. A small copy must equal the 1,000 'a'
        // bytes its single read already took. A shrink to 10 bytes must leave no target.
        dos::faults::onWritesAfter(0, [&] { std::filesystem::resize_file(source, c.grows ? c.size + Grown : 10); });
        Open("D:\\W");
        PutCursorOn("GROW.DAT");
        owltest::Script script;
        answerLine(script, "E:\\DST");
        Press(c.key);
        dos::faults::clear();
        EXPECT_TRUE(script.Errors().empty()) << c.what;
        const std::string now = readFile(source);
        if (c.grows) {
            EXPECT_EQ(now.size(), c.size + Grown) << c.what;
            const std::string copied = readFile(path('E', "DST/GROW.DAT"));
            EXPECT_TRUE(c.size < Large ? copied == before : copied == now) << c.what;
        } else {
            EXPECT_EQ(now, before.substr(0, 10)) << c.what;  // the move kept it
            EXPECT_FALSE(exists(path('E', "DST/GROW.DAT"))) << c.what;
        }
    }
}

// This test has two parts. First, LOCKED.TXT fails to open with AccessDenied: one box names it and
// OK.TXT is still copied. Second, the destination is DST followed by seven "/ABCDEFGH" parts, 66
// characters; as E:\... it has 69. Joining LONGNAME.TXT gives 69 + 1 + 12 = 82, over 80, while
// S.TXT gives 75.
TEST_F(CopyMoveFaults, UnreadableSourcesMissingTargetsAndLongPathsFailOnlyTheirEntry) {
    makeFile('D', "W/LOCKED.TXT", "l");
    makeFile('D', "W/OK.TXT", "ok");
    // A destination whose joined paths pass 80 characters.
    std::string deep = "DST";
    while (deep.size() < 60) deep += "/ABCDEFGH";
    makeDir('E', deep);
    std::string deepDos = "E:\\" + deep;
    for (char& ch : deepDos)
        if (ch == '/') ch = '\\';
    makeFile('D', "W/LONGNAME.TXT", "long");
    makeFile('D', "W/S.TXT", "s");
    dos::faults::failPath("LOCKED.TXT", dos::faults::Open, dos::AccessDenied);
    Open("D:\\W");
    Mark({"LOCKED.TXT", "OK.TXT"});
    owltest::Script script;
    answerLine(script, "E:\\");
    script.MessageBox(IDOK);  // the unreadable source is named
    Press('C');
    EXPECT_TRUE(script.Errors().empty());
    // The log so far holds the destination prompt and the box that names the source.
    ASSERT_EQ(script.Log().size(), 2u);
    EXPECT_EQ(script.Log()[1].caption, "Debug Box");
    EXPECT_EQ(script.Log()[1].text, "LOCKED.TXT");
    EXPECT_EQ(readFile(path('E', "OK.TXT")), "ok");
    dos::faults::clear();

    ASSERT_GT(deepDos.size() + 1 + std::strlen("LONGNAME.TXT"), 80u);
    ASSERT_LE(deepDos.size() + 1 + std::strlen("S.TXT"), 80u);
    Open("D:\\W");
    Mark({"LONGNAME.TXT", "S.TXT"});
    answerLine(script, deepDos);
    script.MessageBox(IDOK);  // the entry left is named when the command ends
    Press('C');
    EXPECT_TRUE(script.Errors().empty());
    // The log now also holds the second prompt and the summary shown when the command ends, which
    // counts the entries left and names the first of them.
    ASSERT_EQ(script.Log().size(), 4u);
    EXPECT_EQ(script.Log()[3].text, sjis::fromUtf8("1 個の項目を処理できませんでした\n最初の項目: LONGNAME.TXT"));
    EXPECT_EQ(readFile(path('E', deep + "/S.TXT")), "s");
    EXPECT_FALSE(exists(path('E', deep + "/LONGNAME.TXT")));
    EXPECT_FALSE(exists(path('E', deep + "/LONGNAME.TX")));  // never a cut path
}

// Each row caps memory through failAbove at its limit while a 10,000-byte file is copied. The
// outcomes show that buffers of 5000 and 2048 still give a complete copy, while 2047 leaves no
// target and shows no error dialog.
TEST_F(CopyMoveFaults, TheCopyBufferShrinksDownToItsFloorAndOtherwiseNothingHappens) {
    makeFile('D', "W/A.TXT", std::string(10000, 'a'));
    makeDir('D', "DST");
    struct Case {
        const char* what;
        std::uint32_t limit;
        bool copied;
    };
    const Case cases[] = {{"a smaller buffer", 5000, true}, {"the floor", 2048, true}, {"below the floor", 2047, false}};
    for (const Case& c : cases) {
        ::remove(path('D', "DST/A.TXT").c_str());
        Open("D:\\W");
        PutCursorOn("A.TXT");
        owltest::Script script;
        answerLine(script, "D:\\DST");
        memory::faults::failAbove(c.limit);
        Press('C');
        memory::faults::clear();
        EXPECT_TRUE(script.Errors().empty()) << c.what;
        EXPECT_EQ(exists(path('D', "DST/A.TXT")), c.copied) << c.what;
        if (c.copied) {
            EXPECT_EQ(readFile(path('D', "DST/A.TXT")), std::string(10000, 'a')) << c.what;
        }
    }
}
