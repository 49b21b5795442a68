// Pack and Unpack from a file window, and a drop onto an archive window:
// commands of five names, the prompts and their histories, what a failed
// batch reports, checked in the archives made.
#include <algorithm>

#include "settings/history_store.h"
#include "archive_fixture.h"
#include "archive/pack_unpack.h"
#include "resources/command_ids.h"

namespace {

class PackUnpack : public ArchiveTest {
protected:
    // D:\P holds F1.TXT ... Fn.TXT.
    void Files(int n) {
        for (int i = 1; i <= n; ++i) makeFile('D', "P/F" + std::to_string(i) + ".TXT", "file " + std::to_string(i));
    }
    void MarkFiles(int n) {
        for (int i = 1; i <= n; ++i) Mark({("F" + std::to_string(i) + ".TXT").c_str()});
    }
    // A history's line, 0 the newest.
    static std::string HistoryLine(int list, int back) {
        THistoryStore& h = historyStore();
        char line[THistoryStore::SlotSize] = "";
        return h.lineAt(list, h.countLines(list) - back, line) ? line : "";
    }
    std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(PackUnpack, PackAsksForNameAndDirectoryThenAddsTheSelection) {
    Files(3);
    makeDir('E', "ARC");
    Open("D:\\P");
    Mark({"F1.TXT", "F3.TXT"});
    owltest::Script script;
    Answer(script, "SAVE");
    Answer(script, "E:\\ARC\\");  // a directory ending in "\" gets no second one
    Press('P');
    EXPECT_TRUE(script.Errors().empty());
    ASSERT_EQ(script.Log().size(), 2u);
    for (const owltest::Seen& s : script.Log()) EXPECT_EQ(s.caption, "Pack");
    EXPECT_EQ(Sorted(Members("E:\\ARC\\SAVE")), (std::vector<std::string>{"F1.TXT", "F3.TXT"}));
    EXPECT_EQ(HistoryLine(6, 0), "E:\\ARC\\");
    EXPECT_EQ(HistoryLine(6, 1), "SAVE");
    EXPECT_EQ(window->GetCaption(), "D:\\P");  // the caption back after the names it showed
}

TEST_F(PackUnpack, NamesGoInCommandsOfFiveAndAFailedCommandNamesItsFiles) {
    // The seventh name vanishes after it was listed: the second command
    // (the sixth to ninth names) fails as a whole, the first is added.
    Files(9);
    Open("D:\\P");
    MarkFiles(9);
    std::vector<std::string> order;
    for (std::int32_t i = 0; i < window->count; ++i)
        if (window->entries.at(i).attr & TFname::Marked) order.push_back(window->entries.at(i).name);
    ASSERT_EQ(order.size(), 9u);
    std::filesystem::remove(path('D', "P/" + order[6]));
    owltest::Script script;
    script.MessageBox(IDOK);
    PackSelectionTo(*window, "D:\\OUT.LZH");
    ASSERT_EQ(script.Log().size(), 1u);
    for (std::size_t i = 5; i < 9; ++i) EXPECT_NE(script.Log()[0].text.find(order[i]), std::string::npos) << order[i];
    EXPECT_EQ(script.Log()[0].text.find(order[4]), std::string::npos);
    EXPECT_EQ(Sorted(Members("D:\\OUT.LZH")), Sorted({order.begin(), order.begin() + 5}));
}

TEST_F(PackUnpack, NothingIsPackedFromDotDotAnEmptyNameOrACancel) {
    Files(1);
    makeDir('D', "P/SUB");
    Open("D:\\P\\SUB");
    PutCursorOn("..");
    PackSelectionTo(*window, "D:\\DOTS.LZH");
    EXPECT_FALSE(exists(path('D', "DOTS.LZH")));

    Open("D:\\P");
    PutCursorOn("F1.TXT");
    {
        owltest::Script script;
        Answer(script, "");
        Press('P');
        EXPECT_EQ(script.Log().size(), 1u);  // no directory asked for
    }
    {
        owltest::Script script;
        Answer(script, "X");
        script.DialogButton(IDCANCEL);
        Press('P');
    }
    EXPECT_FALSE(exists(path('D', "P/.LZH")));
    EXPECT_FALSE(exists(path('D', "P/X")));
    EXPECT_FALSE(exists(path('D', "P/X.LZH")));
}

TEST_F(PackUnpack, UnpackExtractsEachSelectedArchiveWithItsPaths) {
    MakeArchive("U", "ONE.LZH", {{"A.TXT", "a"}});
    MakeArchive("U", "TWO.LZH", {{"B.TXT", "b"}});
    makeFile('D', "U/NOTARC.LZH", "this is no archive");
    makeDir('E', "DEST");
    struct Case {
        const char* typed;
        const char* where;  // E: relative to its root
    };
    for (const Case& c : {Case{"E:\\DEST", "DEST/"}, Case{"E:", "DEST/CUR/"}}) {
        SCOPED_TRACE(c.typed);
        makeDir('E', "DEST/CUR");
        unsigned n = 0;
        dos::setdrive(5, &n);
        ASSERT_EQ(dos::chdir("E:\\DEST\\CUR"), 0);
        Open("D:\\U");
        Mark({"ONE.LZH", "NOTARC.LZH", "TWO.LZH"});
        owltest::Script script;
        Answer(script, c.typed);
        script.MessageBox(IDOK);
        Press('U');
        EXPECT_TRUE(script.Errors().empty());
        ASSERT_EQ(script.Log().size(), 2u);
        EXPECT_EQ(script.Log()[0].caption, "Unpack");
        EXPECT_NE(script.Log()[1].text.find("NOTARC.LZH"), std::string::npos);
        EXPECT_EQ(readFile(path('E', std::string(c.where) + "A.TXT")), "a");
        EXPECT_EQ(readFile(path('E', std::string(c.where) + "B.TXT")), "b");
        EXPECT_EQ(HistoryLine(7, 0), c.typed);
    }
}

// Escape held while the archiver works stops Pack in its first command and
// Unpack in its first archive: what follows is never started, nothing is
// reported as failed, and no archive is left half-written.
TEST_F(PackUnpack, EscapeStopsPackAndUnpackWhereTheyAre) {
    for (int i = 1; i <= 7; ++i) makeFile('D', "P/F" + std::to_string(i) + ".TXT", std::string(300000, char('a' + i)));
    makeDir('E', "ARC");
    Open("D:\\P");
    MarkFiles(7);
    owltest::Script script;
    Answer(script, "SAVE");
    Answer(script, "E:\\ARC");
    owltest::SetKeyState(VK_ESCAPE, true);
    Press('P');
    owltest::SetKeyState(VK_ESCAPE, false);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(script.Log().size(), 2u);  // the two prompts, no failure
    EXPECT_FALSE(exists(path('E', "ARC/SAVE.LZH")));
    EXPECT_EQ(window->GetCaption(), "D:\\P");

    MakeArchive("U", "ONE.LZH", {{"A.TXT", std::string(300000, 'a')}});
    MakeArchive("U", "TWO.LZH", {{"B.TXT", "b"}});
    makeDir('E', "DEST");
    Open("D:\\U");
    Mark({"ONE.LZH", "TWO.LZH"});
    owltest::Script unpack;
    Answer(unpack, "E:\\DEST");
    owltest::SetKeyState(VK_ESCAPE, true);
    Press('U');
    owltest::SetKeyState(VK_ESCAPE, false);
    EXPECT_TRUE(unpack.Errors().empty());
    EXPECT_EQ(unpack.Log().size(), 1u);
    EXPECT_FALSE(exists(path('E', "DEST/A.TXT")));
    EXPECT_FALSE(exists(path('E', "DEST/B.TXT")));
}

TEST_F(PackUnpack, TheMenuReachesPackAndUnpackAsTheKeysDo) {
    Files(1);
    Open("D:\\P");
    PutCursorOn("F1.TXT");
    owltest::Script script;
    script.DialogButton(IDCANCEL);
    script.DialogButton(IDCANCEL);
    EXPECT_TRUE(owltest::ChooseMenu(frame, CM_PACK));
    EXPECT_TRUE(owltest::ChooseMenu(frame, CM_UNPACK));
    owltest::ProcessEvents();
    ASSERT_EQ(script.Log().size(), 2u);
    EXPECT_EQ(script.Log()[0].caption, "Pack");
    EXPECT_EQ(script.Log()[1].caption, "Unpack");
}

TEST_F(PackUnpack, ADropOntoAnArchiveWindowPacksIntoItsArchive) {
    MakeArchive("W", "ARC.LZH", {{"OLD.TXT", "old"}});
    Files(2);
    TFileWindow& files = Open("D:\\P");
    OpenArchiveWindow(files, "D:\\W\\ARC.LZH");
    owltest::ProcessEvents();
    auto* target = dynamic_cast<TArchiveWindow*>(owltest::ActiveMdiChild(frame));
    ASSERT_NE(target, nullptr);
    MoveWindow(&files, 0, 0, 300, 300, TRUE);
    MoveWindow(target, 320, 0, 300, 300, TRUE);
    SetFocus(&files);
    owltest::ProcessEvents();
    ASSERT_EQ(owltest::ActiveMdiChild(frame), &files);
    Mark({"F1.TXT", "F2.TXT"});
    POINT to{30, 30};
    ClientToScreen(target, &to);
    ScreenToClient(&files, &to);
    owltest::MouseDown(&files, 2, 2);
    owltest::MouseMove(&files, 6, 4, true, false);
    owltest::MouseMove(&files, to.x, to.y, true, false);
    owltest::MouseUp(&files, to.x, to.y);
    owltest::ProcessEvents();
    EXPECT_EQ(Sorted(Members("D:\\W\\ARC.LZH")), (std::vector<std::string>{"F1.TXT", "F2.TXT", "OLD.TXT"}));
}

}  // namespace
