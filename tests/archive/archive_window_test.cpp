// The archive window: Enter on an archive opens it, its listing, its keys,
// Delete's one question, viewing, and Copy and Move with the File Exist
// answers, checked on disk on temporary drives.
#include <algorithm>
#include <chrono>
#include <thread>
#include <cstring>
#include <ctime>

#include "archive/archive_window.h"
#include "archive_fixture.h"
#include "platform/lha/lha.h"
#include "resources/command_ids.h"
#include "support/recording_programs.h"
#include "viewer/viewer_window.h"
#include "settings/settings.h"

namespace {

constexpr std::time_t Older = 1577880000;  // 2020-01-01
constexpr std::time_t Newer = 1609502400;  // 2021-01-01
constexpr std::time_t Newest = 1640995200; // 2022-01-01

class ArchiveWindowTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        readSettings();
        Settings.viewer[0] = '\0';
    }
    // D:\W\ARC.LZH with A.TXT, B.TXT and C.TXT of Newer.
    void ThreeMembers() {
        MakeArchive("W", "ARC.LZH", {{"A.TXT", "member A"}, {"B.TXT", "member B"}, {"C.TXT", "member C"}}, Newer);
    }
    std::vector<TViewerWindow*> Viewers() {
        std::vector<TViewerWindow*> found;
        for (HWND w : owltest::MdiChildren(frame))
            if (auto* v = dynamic_cast<TViewerWindow*>(w)) found.push_back(v);
        return found;
    }
    // Files left in the work directory (the Windows directory's TEMP).
    std::vector<std::string> WorkFiles() {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::recursive_directory_iterator(home() + "/drive_c/WINDOWS/TEMP"))
            found.push_back(e.path().filename().string());
        return found;
    }
};

TEST_F(ArchiveWindowTest, EnterOnAnArchiveOfAnyCaseOpensItsListing) {
    ThreeMembers();
    std::filesystem::rename(path('D', "W/ARC.LZH"), path('D', "W/arc2.lzh"));
    MakeArchive("W", "ARC.LZH", {{"ONE.DOC", std::string(5000, 'x')}}, Newer);
    for (const char* name : {"ARC.LZH", "ARC2.LZH"}) {
        SCOPED_TRACE(name);
        TArchiveWindow& a = OpenArchive("D:\\W", name);
        owltest::ProcessEvents();
        EXPECT_EQ(a.GetCaption(), std::string("D:\\W\\") + name);
        char cls[16] = "";
        ::GetClassName(&a, cls, sizeof cls);
        EXPECT_STREQ(cls, "LHAFILE");
        EXPECT_EQ(owltest::MdiChildren(frame).size(), 2u);  // beside the file window
    }
    EXPECT_EQ(archiveWindow->count, 3);
    EXPECT_EQ(archiveWindow->entries.at(MemberIndex("B.TXT")).attr, 0x20);
    EXPECT_EQ(archiveWindow->entries.at(MemberIndex("B.TXT")).size, 8);
    // The current directory stays the file window's.
    char cwd[81];
    dos::getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, "D:\\W");
}

TEST_F(ArchiveWindowTest, StatusLineShowsTheMemberUnderTheCursorAsStored) {
    MakeArchive("W", "ARC.LZH", {{"A.TXT", "member A"}, {"BIG.TXT", std::string(1234567, 'b')}}, Newer);
    ShowStatusLine(frame, TRUE);
    TArchiveWindow& a = OpenArchive("D:\\W", "ARC.LZH");
    owltest::ProcessEvents();
    const std::int32_t big = MemberIndex("BIG.TXT");
    while (a.cursor < big) owltest::PressKey(&a, VK_DOWN);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the line's update is kept back a little
    owltest::ProcessEvents();
    const TArchiveMember* m = a.MemberNamed("BIG.TXT");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetStatusLineText(frame), "BIG.TXT  1,234,567  " + m->method);
    EXPECT_EQ(m->method, "-lh5-");
}

TEST_F(ArchiveWindowTest, AnArchiveOfMoreMembersThanAListingBufferHeldIsListedWhole) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 1200; ++i) files.push_back({"F" + std::to_string(i) + ".TXT", std::to_string(i)});
    MakeArchive("W", "BIG.LZH", files);
    TArchiveWindow& a = OpenArchive("D:\\W", "BIG.LZH");
    EXPECT_EQ(a.count, 1200);
}

TEST_F(ArchiveWindowTest, EmptyAndDamagedArchivesShowNoFilesAndIgnoreKeys) {
    makeFile('D', "W/EMPTY.LZH", "");
    makeFile('D', "W/JUNK.LZH", std::string(3000, '\x5a'));
    for (const char* name : {"EMPTY.LZH", "JUNK.LZH"}) {
        SCOPED_TRACE(name);
        TArchiveWindow& a = OpenArchive("D:\\W", name);
        EXPECT_EQ(a.count, 0);
        owltest::Script script;  // any dialog or message would be unscripted
        for (int vk : {int('D'), int('C'), int('M'), int('V'), int('S'), int('O'), int(VK_RETURN), int(VK_SPACE), int(VK_HOME)})
            PressInArchive(vk);
        EXPECT_TRUE(script.Log().empty());
        EXPECT_TRUE(script.Errors().empty());
        // The grab shows the white text of "no files" on black.
        const owltest::Image img = owltest::Grab(&a);
        EXPECT_GT(img.Count(RECT{0, 0, img.Width(), img.Height()}, RGB(255, 255, 255)), 10);
    }
}

TEST_F(ArchiveWindowTest, DeleteAsksUntilTheFirstOkThenDeletesTheRest) {
    struct Case {
        std::vector<int> answers;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{IDCANCEL, IDOK}, {"A.TXT"}},
        {{IDOK}, {}},
        {{IDCANCEL, IDCANCEL, IDCANCEL}, {"A.TXT", "B.TXT", "C.TXT"}},
    };
    for (const Case& c : cases) {
        ThreeMembers();
        OpenArchive("D:\\W", "ARC.LZH");
        MarkMembers({"A.TXT", "B.TXT", "C.TXT"});
        owltest::Script script;
        for (int a : c.answers) script.MessageBox(a);
        PressInArchive('D');
        EXPECT_TRUE(script.Errors().empty());
        ASSERT_EQ(script.Log().size(), c.answers.size());
        EXPECT_EQ(script.Log()[0].caption, "File Delete");
        std::vector<std::string> left = Members("D:\\W\\ARC.LZH");
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(archiveWindow->count, static_cast<int>(c.left.size()));  // listed again
    }
}

TEST_F(ArchiveWindowTest, CopyAndMoveWithEachAnswer) {
    struct Case {
        const char* what;
        bool move;
        std::time_t target;  // 0: no target
        int answer;          // 0: no question
        bool shift;
        bool replaced;
    };
    const Case cases[] = {
        {"copy, no target", false, 0, 0, false, true},
        {"copy, U over an older target", false, Older, 101, false, true},
        {"copy, U over a newer target", false, Newest, 101, false, false},
        {"copy, O over a newer target", false, Newest, 102, false, true},
        {"copy, N", false, Older, 104, false, false},
        {"move, U over an older target", true, Older, 101, false, true},
        {"move, N", true, Older, 104, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path('E', "OUT"));
        makeDir('E', "OUT");
        if (c.target) makeFile('E', "OUT/B.TXT", "old target", c.target);
        ThreeMembers();
        OpenArchive("D:\\W", "ARC.LZH");
        archiveWindow->cursor = MemberIndex("B.TXT");
        owltest::Script script;
        Answer(script, "E:\\OUT");
        if (c.answer) script.DialogButton(c.answer, c.shift);
        PressInArchive(c.move ? 'M' : 'C');
        EXPECT_TRUE(script.Errors().empty());
        ASSERT_EQ(script.Log().size(), c.answer ? 2u : 1u);
        if (c.answer) {
            EXPECT_EQ(script.Log()[1].resource, c.move ? "DIALOG_12" : "DIALOG_11");
        }
        EXPECT_EQ(readFile(path('E', "OUT/B.TXT")), c.replaced ? "member B" : "old target");
        const std::vector<std::string> left = Members("D:\\W\\ARC.LZH");
        const bool kept = std::find(left.begin(), left.end(), "B.TXT") != left.end();
        EXPECT_EQ(kept, !(c.move && c.replaced));
        // Moved members stay listed until the window is activated again.
        EXPECT_EQ(archiveWindow->count, 3);
        EXPECT_EQ(archiveWindow->GetCaption(), "D:\\W\\ARC.LZH");
    }
}

TEST_F(ArchiveWindowTest, ShiftAppliesTheAnswerToEveryLaterConflict) {
    ThreeMembers();
    makeDir('E', "OUT");
    for (const char* f : {"OUT/A.TXT", "OUT/B.TXT", "OUT/C.TXT"}) makeFile('E', f, "old", Older);
    struct Case {
        int answer;
        const char* expected;
    };
    for (const Case& c : {Case{104, "old"}, Case{102, "member"}}) {
        OpenArchive("D:\\W", "ARC.LZH");
        MarkMembers({"A.TXT", "B.TXT", "C.TXT"});
        owltest::Script script;
        Answer(script, "E:\\OUT");
        script.DialogButton(c.answer, true);
        PressInArchive('C');
        EXPECT_EQ(script.Log().size(), 2u);  // one question for all three
        for (const char* f : {"OUT/A.TXT", "OUT/B.TXT", "OUT/C.TXT"})
            EXPECT_EQ(readFile(path('E', f)).substr(0, 6), c.expected) << f;
    }
}

TEST_F(ArchiveWindowTest, ADriveAloneIsThatDrivesCurrentDirectory) {
    ThreeMembers();
    makeDir('E', "CUR");
    unsigned n = 0;
    dos::setdrive(5, &n);
    ASSERT_EQ(dos::chdir("E:\\CUR"), 0);
    OpenArchive("D:\\W", "ARC.LZH");
    archiveWindow->cursor = MemberIndex("A.TXT");
    archiveWindow->Extract("E:", TArchiveWindow::Transfer::Copy);
    EXPECT_EQ(readFile(path('E', "CUR/A.TXT")), "member A");
    EXPECT_FALSE(exists(path('E', "A.TXT")));
}

TEST_F(ArchiveWindowTest, AMemberThatDoesNotArriveWholeStaysInTheArchiveAndIsNamed) {
    ThreeMembers();
    // Damage B's data: its CRC no longer matches.
    std::string bytes = readFile(path('D', "W/ARC.LZH"));
    const std::size_t at = bytes.find("B.TXT");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 5 + 8] ^= 0x55;
    makeFile('D', "W/ARC.LZH", bytes);
    makeDir('E', "OUT");
    OpenArchive("D:\\W", "ARC.LZH");
    MarkMembers({"A.TXT", "B.TXT", "C.TXT"});
    owltest::Script script;
    Answer(script, "E:\\OUT");
    script.MessageBox(IDOK);
    PressInArchive('M');
    ASSERT_EQ(script.Log().size(), 2u);
    EXPECT_TRUE(script.Log()[1].messageBox);
    EXPECT_NE(script.Log()[1].text.find("B.TXT"), std::string::npos) << script.Log()[1].text;
    EXPECT_FALSE(exists(path('E', "OUT/B.TXT")));
    EXPECT_EQ(readFile(path('E', "OUT/A.TXT")), "member A");
    EXPECT_EQ(Members("D:\\W\\ARC.LZH"), std::vector<std::string>{"B.TXT"});
}

TEST_F(ArchiveWindowTest, ViewingOpensOneViewerPerMemberAndLeavesNothingBehind) {
    ThreeMembers();
    OpenArchive("D:\\W", "ARC.LZH");
    MarkMembers({"A.TXT", "C.TXT"});
    PressInArchive('V');
    std::vector<std::string> captions;
    for (TViewerWindow* v : Viewers()) captions.push_back(v->GetCaption());
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions, (std::vector<std::string>{"D:\\W\\ARC.LZH\\A.TXT", "D:\\W\\ARC.LZH\\C.TXT"}));
    for (TViewerWindow* v : Viewers()) {
        EXPECT_STREQ(v->GetClassName(), "ZTLHAVIEW");
        v->ShutDownWindow();
    }
    archiveWindow->ShutDownWindow();
    owltest::ProcessEvents();
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ArchiveWindowTest, EnterOnMembers) {
    ThreeMembers();
    MakeArchive("W", "OUTER.LZH", {{"ARC.LZH", readFile(path('D', "W/ARC.LZH"))}, {"NOTE.QQQ", "note"}});
    RecordingPrograms fake(home(), {"edit"});
    TArchiveWindow& outer = OpenArchive("D:\\W", "OUTER.LZH");

    // An archive in the archive opens in a window of its own.
    outer.cursor = MemberIndex("ARC.LZH");
    PressInArchive(VK_RETURN);
    auto* inner = dynamic_cast<TArchiveWindow*>(owltest::ActiveMdiChild(frame));
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner, &outer);
    owltest::ProcessEvents();
    EXPECT_EQ(inner->count, 3);

    // Shift+Enter hands the editor an extracted copy.
    archiveWindow = &outer;
    outer.cursor = MemberIndex("NOTE.QQQ");
    std::strcpy(Settings.editor, "edit");  // every new window reads the settings again
    PressInArchive(VK_RETURN, true);
    RecordingPrograms::Call call;
    ASSERT_TRUE(fake.next(call));
    ASSERT_EQ(call.args.size(), 1u);
    EXPECT_EQ(readFile(call.args[0]), "note");

    inner->ShutDownWindow();
    outer.ShutDownWindow();
    owltest::ProcessEvents();
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ArchiveWindowTest, FontAndOptionKeysReachTheirDialogsAndShiftDigitsTheDisplayMode) {
    ThreeMembers();
    OpenArchive("D:\\W", "ARC.LZH");
    struct Case {
        int vk;
        UINT menu;
        const char* dialog;
    } const cases[] = {
        {'F', 0, "DIALOG_2"}, {0, CM_FONT, "DIALOG_2"}, {'O', 0, "DIALOG_3"},
        {VK_F10, 0, "DIALOG_3"}, {'S', 0, "DIALOG_4"}, {'Y', 0, "DIALOG_5"},
    };
    for (const Case& c : cases) {
        owltest::Script script;
        script.DialogButton(IDCANCEL);
        if (c.menu) owltest::ChooseMenu(frame, c.menu);
        else PressInArchive(c.vk);
        owltest::ProcessEvents();
        ASSERT_EQ(script.Log().size(), 1u) << c.dialog;
        EXPECT_EQ(script.Log()[0].resource, c.dialog);
    }
    PressInArchive('2', true);
    EXPECT_EQ(archiveWindow->displayMode, 2);
    PressInArchive('3', true);
    EXPECT_EQ(archiveWindow->displayMode, 1);
}

TEST_F(ArchiveWindowTest, CommandsThatMeanNothingForAnArchiveDoNothing) {
    ThreeMembers();
    OpenArchive("D:\\W", "ARC.LZH");
    const std::string before = readFile(path('D', "W/ARC.LZH"));
    owltest::Script script;
    for (int vk : {int('N'), int('L'), int('T'), int('K'), int('R'), int('X'), int('A'), int('P'), int('U'), int('E'),
                   int('Z'), int(VK_BACK), int('2')})
        PressInArchive(vk);
    for (UINT id : {CM_RENAME, CM_LOGDISK, CM_TREE, CM_MAKEDIR, CM_RUN, CM_ATTR, CM_TIME, CM_PACK, CM_UNPACK})
        owltest::ChooseMenu(frame, id);
    owltest::ProcessEvents();
    EXPECT_TRUE(script.Log().empty());
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(readFile(path('D', "W/ARC.LZH")), before);
    EXPECT_EQ(owltest::ActiveMdiChild(frame), archiveWindow);
}

}  // namespace
