/*
 * Exercises TDirWalker, the directory walk, on a small tree under D:\TOP, and TFileWindowWalker,
 * which uses the same walk to fill a window's listing. RecordingWalker's hook stores the path,
 * entry name, FullPath() and phase of each call, and it can end the walk at a chosen entry. Each
 * test then compares the recorded calls with what Setup's pattern, attribute mask and order flags
 * should give. A directory call carries phase 2 before its contents (PreOrder) and phase 1 after
 * them (PostOrder); a file call carries 0. Setup must succeed before Run, and the fixture makes
 * D:\TOP current so that relative starts resolve there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "listing/dir_walker.h"
#include "listing/file_window_walker.h"
#include "listing/fname_array.h"
#include "platform/dos/dos.h"
#include "platform/dos/faults.h"
#include "platform/text/sjis.h"
#include "support/temp_drives.h"

namespace {

using sjis::operator""_sj;

// What a hook saw in one call.
struct Call {
    // Calls compare by all five fields, so indexOf finds one exact call and nothing looser.
    std::string path, name, fullPath;
    int phase;
    bool directory;
    bool operator==(const Call& o) const {
        return path == o.path && name == o.name && fullPath == o.fullPath && phase == o.phase
               && directory == o.directory;
    }
};

// Lets a failed EXPECT print the call it was about.
std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << "{path \"" << c.path << "\" name \"" << c.name << "\" full \"" << c.fullPath
               << "\" phase " << c.phase << (c.directory ? " dir" : "") << "}";
}

// A walker whose hook records every call and stops with `stopResult` at the
// entry named `stopAt` (in the given phase, 0 = any).
class RecordingWalker : public TDirWalker {
public:
    RecordingWalker() : TDirWalker(0) {}

    std::int16_t Record() {
        // Files are stored with phase 0 whatever phase the walker is in, so only directory calls
        // carry 1 or 2.
        const bool directory = (entry.attrib & dos::Directory) != 0;
        calls.push_back({path, entry.name, FullPath(), directory ? phase : 0, directory});
        // With stopPhase 0 the first call on that name stops the walk. With 1 or 2 only the call
        // in that phase does: for example, stopAt "SUB" with stopPhase 1 lets SUB's before-call
        // through and stops on its after-call.
        if (stopAt == entry.name && (stopPhase == 0 || stopPhase == phase)) return stopResult;
        return 0;
    }
    // HookOf binds Record as the hook, and Run's result is returned for the test to check.
    std::int16_t run() { return Run(HookOf(&RecordingWalker::Record)); }

    std::vector<Call> calls;
    std::string stopAt;
    int stopPhase = 0;
    // Any nonzero result ends the walk; negative and other values show how Run passes them on.
    std::int16_t stopResult = 1;
};

std::size_t indexOf(const std::vector<Call>& calls, const Call& c) {
    auto it = std::find(calls.begin(), calls.end(), c);
    // npos marks a call that was never made, which expectSameCalls and the EXPECT_NE checks look
    // for.
    return it == calls.end() ? std::string::npos : static_cast<std::size_t>(it - calls.begin());
}

// D:\TOP holds SUB (A.TXT and X, which holds B.TXT), C.TXT and a file with
// attribute 0; the walks run from D:\TOP.
class DirWalkerTest : public TempDrives {
protected:
    void SetUp() override {
        makeFile('D', "TOP/SUB/A.TXT", "a");
        makeFile('D', "TOP/SUB/X/B.TXT", "b");
        makeFile('D', "TOP/C.TXT", "c");
        makeFile('D', "TOP/ZERO.TXT", "0");
        unsigned drives = 0;
        // Drive 4 is D, counting A as 1; it is made current before the chdir so that starts like
        // "SUB" and "." resolve under D:\TOP.
        ASSERT_EQ(dos::setdrive(4, &drives), 0);
        ASSERT_EQ(dos::chdir("D:\\TOP"), 0);
        // With every attribute bit cleared, ZERO.TXT shares no bit with any search mask, which the
        // listing tests rely on.
        ASSERT_EQ(dos::setfileattr("ZERO.TXT", 0), 0);
    }

    // Every call must be one of `expected`, each exactly once.
    static void expectSameCalls(const std::vector<Call>& calls, const std::vector<Call>& expected) {
        // Equal sizes and each expected call found make the calls a reordering of expected, since
        // no expected list holds one call twice; order is checked separately where it matters.
        EXPECT_EQ(calls.size(), expected.size());
        for (const Call& c : expected) EXPECT_NE(indexOf(calls, c), std::string::npos) << c;
    }
};

TEST_F(DirWalkerTest, PostOrderAloneGivesContentsThenDirectoryThenStart) {
    RecordingWalker w;
    // Mask 0x37 includes the directory bit 0x10 and the 0x20 bit that the files carry.
    ASSERT_TRUE(w.Setup("SUB", "*.*", 0x37, TDirWalker::PostOrder));
    EXPECT_EQ(w.run(), 0);
    const Call a{"SUB", "A.TXT", "SUB\\A.TXT", 0, false};
    const Call b{"SUB\\X", "B.TXT", "SUB\\X\\B.TXT", 0, false};
    // After-calls carry phase 1, and X is reported from its parent, with path SUB.
    const Call x{"SUB", "X", "SUB\\X", 1, true};
    // The start directory's own call has an empty path and the start as its name.
    const Call sub{"", "SUB", "SUB", 1, true};
    expectSameCalls(w.calls, {a, b, x, sub});
    EXPECT_LT(indexOf(w.calls, b), indexOf(w.calls, x));
    // The start's after-call is always the last call of the walk.
    EXPECT_EQ(w.calls.back(), sub);
    EXPECT_EQ(w.path[0], '\0');  // a PostOrder run leaves the path empty
}

TEST_F(DirWalkerTest, PreOrderAloneGivesDirectoriesBeforeContents) {
    RecordingWalker w;
    ASSERT_TRUE(w.Setup("SUB", "*.*", 0x37, TDirWalker::PreOrder));
    EXPECT_EQ(w.run(), 0);
    // Before-calls carry phase 2.
    const Call sub{"", "SUB", "SUB", 2, true};
    const Call a{"SUB", "A.TXT", "SUB\\A.TXT", 0, false};
    const Call x{"SUB", "X", "SUB\\X", 2, true};
    const Call b{"SUB\\X", "B.TXT", "SUB\\X\\B.TXT", 0, false};
    expectSameCalls(w.calls, {sub, a, x, b});
    EXPECT_EQ(w.calls.front(), sub);
    EXPECT_LT(indexOf(w.calls, x), indexOf(w.calls, b));
    // Unlike PostOrder, a PreOrder run ends with the start path still held in path.
    EXPECT_STREQ(w.path, "SUB");
}

TEST_F(DirWalkerTest, BothOrdersCallDirectoriesTwice) {
    RecordingWalker w;
    // With both flags set, every directory gets a phase 2 call before its contents and a phase 1
    // call after them.
    ASSERT_TRUE(w.Setup("SUB", "*.*", 0x37, TDirWalker::PreOrder | TDirWalker::PostOrder));
    EXPECT_EQ(w.run(), 0);
    // Inside SUB\X the last entry read is B.TXT: the after-call of X sees
    // path SUB\X with the directory bit set on that record.
    const Call subBefore{"", "SUB", "SUB", 2, true};
    const Call xBefore{"SUB", "X", "SUB\\X", 2, true};
    const Call b{"SUB\\X", "B.TXT", "SUB\\X\\B.TXT", 0, false};
    const Call xAfter{"SUB\\X", "B.TXT", "SUB\\X\\B.TXT", 1, true};
    const Call a{"SUB", "A.TXT", "SUB\\A.TXT", 0, false};
    const Call subAfter{"", "SUB", "SUB", 1, true};
    expectSameCalls(w.calls, {subBefore, xBefore, b, xAfter, a, subAfter});
    EXPECT_EQ(w.calls.front(), subBefore);
    EXPECT_LT(indexOf(w.calls, xBefore), indexOf(w.calls, b));
    EXPECT_LT(indexOf(w.calls, b), indexOf(w.calls, xAfter));
    EXPECT_EQ(w.calls.back(), subAfter);
}

TEST_F(DirWalkerTest, FlatListingPicksByPatternAndMask) {
    struct Case {
        const char* pattern;
        std::uint16_t mask;
        std::vector<std::string> names;
    };
    // ZERO.TXT has attribute 0: it shares no bit with any mask.
    const Case cases[] = {
        {"*.*", 0x37, {".", "..", "SUB", "C.TXT"}},
        {"*.*", 0xFF, {".", "..", "SUB", "C.TXT"}},
        {"*.TXT", 0x37, {"C.TXT"}},
        {":*.TXT", 0x37, {".", "..", "SUB"}},
        {"*.*", 0x27, {"C.TXT"}},
        {"ZERO.TXT", 0x37, {}},
    };
    // A leading colon gives the entries that the rest of the pattern leaves out. A mask without
    // 0x10, such as 0x27, drops the directories. 0xFF lists the same entries as 0x37.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " mask " + std::to_string(c.mask));
        RecordingWalker w;
        // Order flags of 0 make the walk flat, with "." and ".." handed over like any other entry.
        ASSERT_TRUE(w.Setup(".", c.pattern, c.mask, 0));
        EXPECT_EQ(w.run(), 0);
        std::vector<std::string> names;
        for (const Call& call : w.calls) names.push_back(call.name);
        std::vector<std::string> expected = c.names;
        // Sorting both sides compares the sets of names, because the order of a flat listing is
        // not checked.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
}

TEST_F(DirWalkerTest, AttributeZeroNeverReachesARecursiveHook) {
    RecordingWalker w;
    // The second Setup replaces the first, so every path below starts with ".", the start that was
    // given last.
    ASSERT_TRUE(w.Setup("..", "*.*", 0xFF, TDirWalker::PostOrder));
    ASSERT_TRUE(w.Setup(".", "*.*", 0xFF, TDirWalker::PostOrder));
    EXPECT_EQ(w.run(), 0);
    for (const Call& c : w.calls) {
        EXPECT_NE(c.name, "ZERO.TXT");
        // "." and ".." never reach the hook of a recursive walk.
        EXPECT_NE(c.name, "..");
        if (c.name == ".") {
            // "." may appear only as the start's own call, whose path is empty.
            EXPECT_EQ(c.path, "") << "only the start directory itself";
        }
    }
    // Paths built from "." keep it as their first part, so the deepest file is reported as
    // .\SUB\X\B.TXT.
    EXPECT_NE(indexOf(w.calls, {".\\SUB\\X", "B.TXT", ".\\SUB\\X\\B.TXT", 0, false}),
              std::string::npos);
}

TEST_F(DirWalkerTest, NonzeroHookResultEndsTheWholeWalk) {
    struct Case {
        const char* stopAt;
        int stopPhase;
        std::int16_t result;
        std::int16_t runResult;
    };
    // A stop anywhere below the start makes Run return 1 whatever the hook gave. A stop on the
    // start's own call returns the hook's own value, as -1 and 7 show.
    const Case cases[] = {
        {"B.TXT", 0, -1, 1},  // deep inside: no further entry, no after-calls
        {"X", 2, 5, 1},       // before its contents: none of them
        {"SUB", 2, -1, -1},   // the start directory's own call: its result
        {"SUB", 1, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stopAt) + " phase " + std::to_string(c.stopPhase));
        RecordingWalker w;
        w.stopAt = c.stopAt;
        w.stopPhase = c.stopPhase;
        w.stopResult = c.result;
        ASSERT_TRUE(w.Setup("SUB", "*.*", 0x37, TDirWalker::PreOrder | TDirWalker::PostOrder));
        EXPECT_EQ(w.run(), c.runResult);
        ASSERT_FALSE(w.calls.empty());
        const Call& last = w.calls.back();
        EXPECT_EQ(last.name, c.stopAt) << "the stopping call is the last one";
        if (c.stopPhase) {
            EXPECT_EQ(last.phase, c.stopPhase);
        }
        // Unless the stop is SUB's own after-call, the walk ends before that after-call is made.
        if (std::string(c.stopAt) != "SUB" || c.stopPhase == 2) {
            for (const Call& call : w.calls) EXPECT_FALSE(call.phase == 1 && call.name == "SUB");
        }
    }
}

// Going back up from a subdirectory must give the start path back in any of
// its forms, so that the next sibling is found where it is.
TEST_F(DirWalkerTest, RootedStartPathsReachEverySibling) {
    makeFile('D', "OTHER/IN/F.TXT");
    for (const std::string start : {"\\", "D:\\", "D:"}) {
        SCOPED_TRACE("start " + start);
        ASSERT_EQ(dos::chdir("D:\\"), 0);
        RecordingWalker w;
        // Mask 0x10 lists directories only, so C.TXT and F.TXT have no place among the expected
        // paths.
        ASSERT_TRUE(w.Setup(start.c_str(), "*.*", 0x10, TDirWalker::PreOrder));
        EXPECT_EQ(w.run(), 0);
        std::vector<std::string> seen;
        for (const Call& c : w.calls) seen.push_back(c.fullPath);
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> expected = {start};
        for (const char* p : {"OTHER", "OTHER\\IN", "TOP", "TOP\\SUB", "TOP\\SUB\\X"}) {
            expected.push_back(start + p);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
    }
}

// A linked directory is walked into unless the walk is told not to follow
// links (as a delete is); its own calls are made either way.
TEST_F(DirWalkerTest, LinkedDirectoriesAreEnteredOnlyWhenFollowed) {
    makeFile('D', "OUTSIDE/KEEP.TXT", "k");
    // Two links to the same OUTSIDE directory: one is met inside the walk, the other is used as
    // the start.
    std::filesystem::create_directory_symlink(path('D', "OUTSIDE"), path('D', "TOP/SUB/LINK"));
    std::filesystem::create_directory_symlink(path('D', "OUTSIDE"), path('D', "TOP/LINKED"));
    const Call inside{"SUB\\LINK", "KEEP.TXT", "SUB\\LINK\\KEEP.TXT", 0, false};
    const Call link{"SUB", "LINK", "SUB\\LINK", 1, true};
    const Call startInside{"LINKED", "KEEP.TXT", "LINKED\\KEEP.TXT", 0, false};
    const Call start{"", "LINKED", "LINKED", 1, true};
    for (bool follow : {true, false}) {
        SCOPED_TRACE(follow ? "following links" : "not following links");
        RecordingWalker below;
        // followLinks is a public TDirWalker member and is set before Setup and Run.
        below.followLinks = follow;
        ASSERT_TRUE(below.Setup("SUB", "*.*", 0x37, TDirWalker::PostOrder));
        EXPECT_EQ(below.run(), 0);
        EXPECT_NE(indexOf(below.calls, link), std::string::npos);
        // The link's own call is made either way; only its contents depend on followLinks.
        EXPECT_EQ(indexOf(below.calls, inside) != std::string::npos, follow);
        EXPECT_EQ(below.calls.back().name, "SUB");

        RecordingWalker linkedStart;
        linkedStart.followLinks = follow;
        ASSERT_TRUE(linkedStart.Setup("LINKED", "*.*", 0x37, TDirWalker::PostOrder));
        EXPECT_EQ(linkedStart.run(), 0);
        // Without following, a linked start gives only its own after-call; following adds KEEP.TXT
        // before it.
        EXPECT_EQ(linkedStart.calls.size(), follow ? 2u : 1u);
        EXPECT_EQ(indexOf(linkedStart.calls, startInside) != std::string::npos, follow);
        EXPECT_EQ(linkedStart.calls.back(), start);
    }
}

TEST_F(DirWalkerTest, MissingStartDirectoryStillGetsItsOwnCalls) {
    RecordingWalker w;
    ASSERT_TRUE(w.Setup("NONE", "*.*", 0x37, TDirWalker::PreOrder | TDirWalker::PostOrder));
    EXPECT_EQ(w.run(), 0);
    // A start that does not exist still gets both of its own calls, and the walk returns 0.
    EXPECT_EQ(w.calls, (std::vector<Call>{{"", "NONE", "NONE", 2, true},
                                          {"", "NONE", "NONE", 1, true}}));
}

TEST_F(DirWalkerTest, UnreadableDirectoryCountsAsEmpty) {
    // Searches in SUB\X fail with AccessDenied. X still gets its after-call, but B.TXT is never
    // seen and the walk returns 0.
    dos::faults::failPath("\\SUB\\X", dos::faults::Find, dos::AccessDenied);
    RecordingWalker w;
    ASSERT_TRUE(w.Setup("SUB", "*.*", 0x37, TDirWalker::PostOrder));
    EXPECT_EQ(w.run(), 0);
    expectSameCalls(w.calls, {{"SUB", "A.TXT", "SUB\\A.TXT", 0, false},
                              {"SUB", "X", "SUB\\X", 1, true},
                              {"", "SUB", "SUB", 1, true}});
}

TEST_F(DirWalkerTest, StartPathLongerThanANameIsRefusedWhenRecursive) {
    makeFile('D', "TOP/SUB/X/LONGNAME/IN.TXT");
    RecordingWalker w;
    ASSERT_TRUE(w.Setup("SUB\\X\\LONGNAME", "*.*", 0x37, TDirWalker::PostOrder));
    // A recursive walk hands its start to the hook as a name, and SUB\X\LONGNAME does not fit one,
    // so Run returns 1 before any call.
    EXPECT_EQ(w.run(), 1);
    EXPECT_TRUE(w.calls.empty());
    // Without recursion the start path is never handed to the hook as a name.
    ASSERT_TRUE(w.Setup("SUB\\X\\LONGNAME", "*.*", 0x37, 0));
    EXPECT_EQ(w.run(), 0);
    EXPECT_NE(indexOf(w.calls, {"SUB\\X\\LONGNAME", "IN.TXT", "SUB\\X\\LONGNAME\\IN.TXT", 0, false}),
              std::string::npos);
    // Setup itself refuses an 80-character start, and a Run after that refusal returns 1 without
    // calling the hook.
    EXPECT_FALSE(w.Setup(std::string(80, 'A').c_str(), "*.*", 0x37, 0));
    w.calls.clear();
    EXPECT_EQ(w.run(), 1);
    EXPECT_TRUE(w.calls.empty());
}

// A 71-character directory under the root: its search path fits DOS, a
// 7-byte name joined to it makes exactly 79 characters, an 8-byte name 80.
TEST_F(DirWalkerTest, JoinedPathsPastTheLimitArePassedOverNeverCut) {
    ASSERT_EQ(dos::chdir("D:\\"), 0);
    std::string dosDir, hostDir;
    for (int i = 0; i < 8; ++i) {
        const std::string part = "DEEPDIR" + std::to_string(i);
        dosDir += (i ? "\\" : "") + part;
        hostDir += (i ? "/" : "") + part;
    }
    // Eight 8-character parts joined by seven backslashes: 64 + 7 = 71.
    ASSERT_EQ(dosDir.size(), 71u);
    makeFile('D', hostDir + "/ABCDEFG", "fits");
    makeFile('D', hostDir + "/ABCDEFGH", "too long");
    // SUBDIRXY joined to dosDir is 71 + 1 + 8 = 80 characters, one past the limit, so the walk
    // passes it over.
    makeDir('D', hostDir + "/SUBDIRXY");  // too long to enter
    makeFile('D', hostDir + "/AB/C", "too deep to search");
    const Call fits{dosDir, "ABCDEFG", dosDir + "\\ABCDEFG", 0, false};
    {
        RecordingWalker w;
        ASSERT_TRUE(w.Setup(dosDir.c_str(), "*.*", 0x37, 0));
        EXPECT_EQ(w.run(), 0);
        std::vector<std::string> names;
        for (const Call& c : w.calls) {
            EXPECT_EQ(c.fullPath, dosDir + "\\" + c.name);
            names.push_back(c.name);
        }
        std::sort(names.begin(), names.end());
        // ABCDEFGH and SUBDIRXY are absent rather than cut to fit; AB joins to 74 characters and
        // is listed.
        EXPECT_EQ(names, (std::vector<std::string>{".", "..", "AB", "ABCDEFG"}));
        // dosDir, the separator and ABCDEFG make 71 + 1 + 7 = 79, the longest joined path that is
        // handed on.
        EXPECT_EQ(w.calls[indexOf(w.calls, fits)].fullPath.size(), 79u);
    }
    {
        // A recursive walk goes on past them; AB is handed over but holds
        // nothing that can be searched.
        RecordingWalker w;
        // Starting at DEEPDIR0 from D:\, the walk reaches dosDir as a path built of joined names.
        ASSERT_TRUE(w.Setup("DEEPDIR0", "*.*", 0x37, TDirWalker::PreOrder));
        EXPECT_EQ(w.run(), 0);
        std::vector<std::string> deepest;
        for (const Call& c : w.calls) {
            EXPECT_LE(c.fullPath.size(), 79u) << c;
            if (c.path == dosDir) deepest.push_back(c.name);
        }
        std::sort(deepest.begin(), deepest.end());
        EXPECT_EQ(deepest, (std::vector<std::string>{"AB", "ABCDEFG"}));
    }
}

// 表 (0x95 0x5C), ソ (0x83 0x5C) and 能 (0x94 0x5C) end in the code of "\".
TEST_F(DirWalkerTest, ShiftJisNamesWithBackslashSecondBytes) {
    // Each of these names has 0x5C as its second byte, so any split on that byte alone would cut
    // them. The expected calls below hold every name whole.
    makeFile('D', "TOP/表/ソ.TXT", "s");
    makeFile('D', "TOP/表/能/能.TXT", "n");
    makeDir('D', "TOP/表/X");
    const std::string hyo = "表"_sj, so = "ソ.TXT"_sj, no = "能"_sj, noTxt = "能.TXT"_sj;
    ASSERT_EQ(hyo, "\x95\x5C");
    RecordingWalker w;
    // Post-order, so each directory's call follows its contents and the start's call comes last.
    ASSERT_TRUE(w.Setup(hyo.c_str(), "*.*", 0x37, TDirWalker::PostOrder));
    EXPECT_EQ(w.run(), 0);
    const Call soCall{hyo, so, hyo + "\\" + so, 0, false};
    const Call noTxtCall{hyo + "\\" + no, noTxt, hyo + "\\" + no + "\\" + noTxt, 0, false};
    const Call noCall{hyo, no, hyo + "\\" + no, 1, true};
    const Call xCall{hyo, "X", hyo + "\\X", 1, true};
    const Call start{"", hyo, hyo, 1, true};
    expectSameCalls(w.calls, {soCall, noTxtCall, noCall, xCall, start});
    EXPECT_EQ(w.calls.back(), start);
}

// The little a listing walker needs of its window.
class ListingWindow : public TWalkerWindow {
public:
    // CollectEntry's results are read back from entries, the array this returns.
    TFnameArray& ListingEntries() override { return entries; }
    // Keeps the last caption text so that it can be read afterwards.
    void ShowCaption(const char* text) override { caption = text; }
    TFnameArray entries;
    std::string caption;
};

TEST_F(DirWalkerTest, CollectEntryFillsTheWindowsListing) {
    ListingWindow window;
    // Six stale entries named OLD, with size 99, show which slots the walk overwrites; the one at
    // index 4 must be left alone.
    for (int i = 0; i < 6; ++i) window.entries.setAt(TFname(0x20, "OLD", 99, 0, 0), i);
    TFileWindowWalker walker(window, 0);
    ASSERT_TRUE(walker.Setup(".", "*.*", 0x37, 0));
    // counter starts at 0, so the collected entries land at indices 0 to 3, where the loop below
    // reads them. After Run it holds the number collected.
    walker.counter = 0;
    EXPECT_EQ(walker.Run(TDirWalker::HookOf(&TFileWindowWalker::CollectEntry)), 0);
    ASSERT_EQ(walker.counter, 4);  // ".", "..", SUB, C.TXT
    std::vector<std::string> names;
    for (int i = 0; i < walker.counter; ++i) {
        const TFname& e = window.entries.at(i);
        names.push_back(e.name);
        // Directories and files fill size differently: a directory's is its listing index, and a
        // file's is its byte count, which is 1 for C.TXT.
        if (e.attr & dos::Directory) {
            EXPECT_EQ(e.size, i) << e.name << ": a directory's size is its index";
        } else {
            EXPECT_EQ(e.size, 1) << e.name;
            EXPECT_EQ(e.attr, 0x20);
            EXPECT_NE(e.date, 0);
        }
        // Collected entries come out unmarked, whatever the slot held before.
        EXPECT_EQ(e.attr & TFname::Marked, 0);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "C.TXT", "SUB"}));
    EXPECT_STREQ(window.entries.at(4).name, "OLD");  // past the count: left alone
}

}  // namespace
