// The key table of the file window, driven with real key presses.
#include <cstring>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "listing/file_window_fixture.h"
#include "platform/profile/profile.h"

namespace {

// A file window whose table answers every file command, so that the keys
// that invoke them can be seen. The handlers are told nothing but that they
// were called, as the menu's are.
class TRecordingWindow : public TFileWindow {
public:
    using TFileWindow::TFileWindow;
    DECLARE_RESPONSE_TABLE(TRecordingWindow);
    template <UINT Command>
    void Record(TMessage&) { commands.push_back(Command); }
    std::vector<UINT> commands;
};

DEFINE_RESPONSE_TABLE(TRecordingWindow, TFileWindow)
    EV_COMMAND(201, Record<201>), EV_COMMAND(202, Record<202>), EV_COMMAND(203, Record<203>),
    EV_COMMAND(204, Record<204>), EV_COMMAND(205, Record<205>), EV_COMMAND(206, Record<206>),
    EV_COMMAND(207, Record<207>), EV_COMMAND(208, Record<208>), EV_COMMAND(209, Record<209>),
    EV_COMMAND(210, Record<210>), EV_COMMAND(211, Record<211>), EV_COMMAND(212, Record<212>),
    EV_COMMAND(213, Record<213>), EV_COMMAND(214, Record<214>),
END_RESPONSE_TABLE;

class FileWindowKeys : public FileWindowTest {
protected:
    // D:\WORK with a subdirectory, files with and without extension, and a
    // file named like the directory itself.
    void SetUp() override {
        FileWindowTest::SetUp();
        makeDir('D', "WORK/SUB");
        for (const char* f : {"WORK/A.TXT", "WORK/B.TXT", "WORK/C", "WORK/WORK"}) makeFile('D', f, "data");
    }
    static bool marked(TFileWindow* w, const char* name) {
        return (w->entries.at(indexOf(w, name)).attr & TFname::Marked) != 0;
    }
    static void setMark(TFileWindow* w, const char* name, bool on) {
        TFname& e = w->entries.at(indexOf(w, name));
        if (on) e.attr |= TFname::Marked;
        else e.attr &= static_cast<std::uint16_t>(~TFname::Marked);
    }
};

TEST_F(FileWindowKeys, LettersInvokeTheirMenuCommandsThroughTheTable) {
    auto* w = open<TRecordingWindow>("D:\\WORK");
    struct Case {
        int vk;
        bool shift, ctrl;
        std::vector<UINT> want;
    } cases[] = {
        {'D', false, false, {201}}, {'C', false, false, {202}}, {'M', false, false, {203}},
        {'N', false, false, {204}}, {'V', false, false, {205}}, {'L', false, false, {206}},
        {'T', false, false, {207}}, {'T', false, true, {212}},  {'T', true, false, {207}},
        {'K', false, false, {208}}, {'R', false, false, {209}}, {'X', false, false, {209}},
        {'F', false, false, {210}}, {'A', false, false, {211}}, {'P', false, false, {213}},
        {'U', false, false, {214}}, {'D', true, true, {201}},
        // Not in the table.
        {'B', false, false, {}}, {'G', false, false, {}}, {'H', false, false, {}}, {'I', false, false, {}},
        {'J', false, false, {}}, {'Q', false, false, {}}, {'W', false, false, {}}, {VK_F1, false, false, {}},
        {VK_F2, false, false, {}}, {'E', false, false, {}},
    };
    for (const Case& c : cases) {
        w->commands.clear();
        key(w, c.vk, c.shift, c.ctrl);
        EXPECT_EQ(w->commands, c.want) << "key " << c.vk << (c.ctrl ? " with Ctrl" : "");
    }
}

TEST_F(FileWindowKeys, SpaceMarksAndMovesButNeverMarksTheDotEntries) {
    TFileWindow* w = open("D:\\WORK");
    w->cursor = indexOf(w, "..");
    key(w, VK_SPACE);
    EXPECT_FALSE(w->entries.at(indexOf(w, "..")).attr & TFname::Marked);
    EXPECT_EQ(w->cursor, indexOf(w, "..") + 1);
    w->cursor = w->count - 1;
    key(w, VK_SPACE);
    EXPECT_TRUE(w->entries.at(w->count - 1).attr & TFname::Marked);
    EXPECT_EQ(w->cursor, w->count - 1);
    key(w, VK_SPACE);  // a second press takes the mark off again
    EXPECT_FALSE(w->entries.at(w->count - 1).attr & TFname::Marked);
}

TEST_F(FileWindowKeys, HomeMarksFilesOnlyAndShiftHomeInvertsThem) {
    TFileWindow* w = open("D:\\WORK");
    // Only a directory marked: Home clears the (unset) file marks, twice.
    setMark(w, "SUB", true);
    for (int i = 0; i < 2; ++i) {
        key(w, VK_HOME);
        EXPECT_TRUE(marked(w, "SUB"));
        for (const char* f : {"A.TXT", "B.TXT", "C", "WORK"}) EXPECT_FALSE(marked(w, f)) << f;
    }
    // Nothing marked: Home marks every file, never a directory.
    setMark(w, "SUB", false);
    key(w, VK_HOME);
    for (const char* f : {"A.TXT", "B.TXT", "C", "WORK"}) EXPECT_TRUE(marked(w, f)) << f;
    EXPECT_FALSE(marked(w, "SUB"));
    EXPECT_FALSE(marked(w, "."));
    // Shift+Home inverts each file's mark; directories keep theirs.
    setMark(w, "A.TXT", false);
    setMark(w, "SUB", true);
    key(w, VK_HOME, true);
    EXPECT_TRUE(marked(w, "A.TXT"));
    for (const char* f : {"B.TXT", "C", "WORK"}) EXPECT_FALSE(marked(w, f)) << f;
    EXPECT_TRUE(marked(w, "SUB"));
}

TEST_F(FileWindowKeys, EnterBackAndRootChangeDirectories) {
    TFileWindow* w = open("D:\\WORK");
    char caption[90];
    w->cursor = indexOf(w, "SUB");
    key(w, VK_RETURN);
    EXPECT_STREQ(w->curDir, "D:\\WORK\\SUB");
    GetWindowText(w, caption, sizeof caption);
    EXPECT_STREQ(caption, "D:\\WORK\\SUB");
    EXPECT_EQ(w->cursor, 0);

    // Back: the parent, with the cursor on the directory just left.
    key(w, VK_BACK);
    EXPECT_STREQ(w->curDir, "D:\\WORK");
    EXPECT_EQ(w->cursor, indexOf(w, "SUB"));

    // Enter on ".": the same directory, the cursor on the entry named like it.
    w->cursor = indexOf(w, ".");
    key(w, VK_RETURN);
    EXPECT_STREQ(w->curDir, "D:\\WORK");
    EXPECT_EQ(w->cursor, indexOf(w, "WORK"));

    // Enter on "..", then Back in the root leaves everything as it was.
    w->cursor = indexOf(w, "..");
    key(w, VK_RETURN);
    EXPECT_STREQ(w->curDir, "D:\\");
    EXPECT_EQ(w->cursor, indexOf(w, "WORK"));
    key(w, VK_BACK);
    EXPECT_STREQ(w->curDir, "D:\\");
    EXPECT_EQ(w->cursor, indexOf(w, "WORK"));

    // Enter on a file does nothing here; backslash goes to the root.
    key(w, VK_RETURN);
    w->cursor = indexOf(w, "WORK");
    key(w, VK_RETURN);
    key(w, VK_OEM_5);
    EXPECT_STREQ(w->curDir, "D:\\");
}

TEST_F(FileWindowKeys, EmptyListingTakesOnlyLYAndPlainDigits) {
    auto* w = open<TRecordingWindow>("D:\\WORK\\SUB");
    w->walker.mask.SetPattern("NOTHING.XX");
    w->Refresh(TRUE);
    grab(w);
    ASSERT_EQ(w->count, 0);
    owltest::Script script;
    script.DialogButton(IDCANCEL);
    for (int vk : {int(VK_BACK), int(VK_RETURN), int(VK_OEM_5), int('D'), int('Z'), int(VK_HOME)}) key(w, vk);
    key(w, '2', true);
    EXPECT_STREQ(w->curDir, "D:\\WORK\\SUB");
    EXPECT_EQ(w->displayMode, 1);
    EXPECT_TRUE(w->commands.empty());
    EXPECT_TRUE(script.Log().empty());

    key(w, 'L');
    EXPECT_EQ(w->commands, std::vector<UINT>{206});
    key(w, 'Y');
    ASSERT_EQ(script.Log().size(), 1u);
    EXPECT_EQ(script.Log()[0].resource, "DIALOG_5");
    key(w, '5');  // E:
    EXPECT_EQ(w->drive, 5);
    EXPECT_STREQ(w->curDir, "E:\\");
    EXPECT_TRUE(script.Errors().empty());
}

// A digit picks a drive by number; one that is not ready asks, and Cancel
// leaves the window on the drive that is current, captioned with what it lists.
TEST_F(FileWindowKeys, DigitsSelectDrivesThroughTheReadinessCheck) {
    TFileWindow* w = open("D:\\WORK");
    key(w, '5');
    EXPECT_EQ(w->drive, 5);
    EXPECT_STREQ(w->curDir, "E:\\");
    EXPECT_EQ(w->cursor, 0);
    removeDrive('F');
    owltest::Script script;
    script.MessageBox(IDOK).MessageBox(IDCANCEL);
    key(w, '6');
    EXPECT_EQ(script.Log().size(), 2u);
    EXPECT_EQ(w->drive, 5);
    EXPECT_STREQ(w->curDir, "E:\\");
    char caption[90];
    GetWindowText(w, caption, sizeof caption);
    EXPECT_STREQ(caption, "E:\\");
}

TEST_F(FileWindowKeys, SlashGoesHomeAcrossDrives) {
    makeDir('E', "HOMEDIR");
    WritePrivateProfileString("RUKAN", "HOME", "E:\\HOMEDIR", SettingsFile);
    TFileWindow* w = open("D:\\WORK");
    key(w, VK_OEM_2);
    EXPECT_STREQ(w->curDir, "E:\\HOMEDIR");
    EXPECT_EQ(w->drive, 5);
    unsigned current = 0;
    dos::getdrive(&current);
    EXPECT_EQ(current, 5u);
    // A home that does not exist: nothing happens.
    std::strcpy(Settings.homeDir, "E:\\GONE");
    key(w, VK_OEM_COMMA);
    key(w, VK_BACK);
    key(w, VK_OEM_2);
    EXPECT_STREQ(w->curDir, "E:\\");
    EXPECT_EQ(w->drive, 5);
}

TEST_F(FileWindowKeys, DebugBoxShowsTheCursorIndex) {
    TFileWindow* w = open("D:\\WORK");
    owltest::Script script;
    script.MessageBox(IDOK);
    w->cursor = 2;
    key(w, 'Z');
    ASSERT_EQ(script.Log().size(), 1u);
    EXPECT_EQ(script.Log()[0].caption, "Debug Box");
    EXPECT_EQ(script.Log()[0].text, "2");
    EXPECT_EQ(script.Log()[0].style, static_cast<UINT>(MB_OK));
}

TEST_F(FileWindowKeys, CtrlHomeActivatesTheNextWindow) {
    TFileWindow* a = open("D:\\WORK");
    TFileWindow* b = open("D:\\WORK\\SUB");
    ASSERT_EQ(owltest::ActiveMdiChild(frame), b);
    key(b, VK_HOME, false, true);
    EXPECT_EQ(owltest::ActiveMdiChild(frame), a);
    // Activation made a's directory current again.
    char cwd[90];
    dos::getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, "D:\\WORK");
}

TEST_F(FileWindowKeys, OutputModesAndTheSettingsDialog) {
    TFileWindow* w = open("D:\\WORK");
    struct Case {
        int digit, wantMode;
    } cases[] = {{'2', 2}, {'1', 2}, {'3', 1}, {'2', 2}, {'4', 1}, {'9', 1}};
    for (const Case& c : cases) {
        w->cursor = 3;
        key(w, c.digit, true);
        EXPECT_EQ(w->displayMode, c.wantMode) << static_cast<char>(c.digit);
        EXPECT_EQ(w->colWidth, c.wantMode == 1 ? 24 : 39);
        EXPECT_EQ(w->cursor, 0);
    }
    // O: on OK the settings are written and the window takes their mode.
    owltest::Script script;
    script.Dialog([](owltest::DialogDriver& d) {
        d.Click(102);
        d.Click(IDOK);
    });
    key(w, 'O');
    EXPECT_EQ(w->displayMode, 2);
    EXPECT_EQ(GetPrivateProfileInt("RUKAN", "OUTMODE", 0, SettingsFile), 2);
    // F10 and Cancel: nothing changes.
    script.DialogButton(IDCANCEL);
    key(w, VK_F10);
    EXPECT_EQ(w->displayMode, 2);
    ASSERT_EQ(script.Log().size(), 2u);
    EXPECT_EQ(script.Log()[1].resource, "DIALOG_3");
}

// A directory removed behind the window's back: activation lists the
// nearest existing parent, and the caption says so.
TEST_F(FileWindowKeys, VanishedDirectoryFallsBackToItsParent) {
    makeDir('D', "WORK/SUB/DEEP");
    TFileWindow* a = open("D:\\WORK\\SUB\\DEEP");
    TFileWindow* b = open("D:\\WORK");
    ::rmdir(path('D', "WORK/SUB/DEEP").c_str());
    ::rmdir(path('D', "WORK/SUB").c_str());
    key(b, VK_HOME, false, true);
    ASSERT_EQ(owltest::ActiveMdiChild(frame), a);
    EXPECT_STREQ(a->curDir, "D:\\WORK");
    char caption[90];
    GetWindowText(a, caption, sizeof caption);
    EXPECT_STREQ(caption, "D:\\WORK");
    EXPECT_EQ(indexOf(a, "SUB"), -1);
    EXPECT_NE(indexOf(a, "A.TXT"), -1);
}

}  // namespace
