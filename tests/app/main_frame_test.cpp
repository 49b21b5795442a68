// The application and its frame: start-up with a file window, the frame's
// rectangle restored from and stored to rukan.ini, new windows.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/filer_application.h"
#include "app/main_frame.h"
#include "settings/settings.h"
#include "listing/file_window.h"
#include "platform/dos/dos.h"
#include "platform/owl/testing/driver.h"
#include "platform/profile/profile.h"
#include "resources/frame_resources.h"
#include "app/file_window_commands.h"
#include "support/owl_fixture.h"
#include "support/temp_drives.h"

namespace {

// Each test starts on drive D in D:\START, which holds SUB, with the frame's resources and file
// window commands registered.
class MainFrameTest : public TempDrives {
protected:
    void SetUp() override {
        TestApp();
        RegisterFrameResources();
        MakeSharedDrawingResources();
        RegisterFileWindowCommands();
        makeDir('D', "START/SUB");
        // The directory is changed first and the drive after it, so the current drive and its
        // current directory together give D:\START.
        ASSERT_EQ(dos::chdir("D:\\START"), 0);
        unsigned n;
        dos::setdrive(4, &n);
    }
    void TearDown() override { DeleteSharedDrawingResources(); }

    // Returns null when the main window is not a TMainFrame; the events are processed so that the
    // frame and its first file window exist before the checks.
    static TMainFrame* start(TFilerApplication& app) {
        EXPECT_TRUE(app.Start());
        owltest::ProcessEvents();
        return dynamic_cast<TMainFrame*>(app.MainWindow);
    }
    static RECT rectOf(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r;
    }
    static std::vector<int> storedRect() {
        std::vector<int> v;
        // -9999 is read when a key is absent, so a missing value cannot pass for a stored 0.
        for (const char* key : {"X", "Y", "W", "H"}) v.push_back(GetPrivateProfileInt("RUKAN", key, -9999, SettingsFile));
        return v;
    }
    // Closing takes effect only once the events are processed, after which the application holds
    // no main window.
    static void closeFrame(TFilerApplication& app) {
        app.MainWindow->CloseWindow();
        owltest::ProcessEvents();
        EXPECT_EQ(app.MainWindow, nullptr);
    }
};

TEST_F(MainFrameTest, FirstStartOpensAt640By400WithOneFileWindowAndStoresItsRectangle) {
    {
        TFilerApplication app("RUKAN", nullptr, nullptr, "", SW_SHOWNORMAL);
        TMainFrame* frame = start(app);
        ASSERT_NE(frame, nullptr);
        char text[90];
        GetClassName(frame, text, sizeof text);
        EXPECT_STREQ(text, "RUKANFRAME");
        GetWindowText(frame, text, sizeof text);
        EXPECT_STREQ(text, "RUKAN");
        EXPECT_STREQ(frame->tempDir, "\\windows\\temp");
        WNDCLASS wc;
        frame->GetWindowClass(wc);
        EXPECT_STREQ(IconName(wc.hIcon), "ICON_1");
        EXPECT_EQ(owltest::MenuTitles(frame), (std::vector<std::string>{"&MDI", "&File", "&Option"}));
        const RECT r = rectOf(frame);
        EXPECT_EQ(std::vector<int>({r.left, r.top, r.right - r.left, r.bottom - r.top}),
                  std::vector<int>({0, 0, 640, 400}));

        std::vector<HWND> children = owltest::MdiChildren(frame);
        ASSERT_EQ(children.size(), 1u);
        GetClassName(children[0], text, sizeof text);
        EXPECT_STREQ(text, "ZTWIN");
        GetWindowText(children[0], text, sizeof text);
        EXPECT_STREQ(text, "D:\\START");

        closeFrame(app);
        EXPECT_EQ(app.Status, 0);
    }
    // Checked after the application is destroyed: the rectangle stored while closing is what stays
    // in rukan.ini.
    EXPECT_EQ(storedRect(), (std::vector<int>{0, 0, 640, 400}));
}

TEST_F(MainFrameTest, RectangleIsRestoredAndStoredAtEveryMayCloseQuery) {
    WritePrivateProfileString("RUKAN", "X", "100", SettingsFile);
    WritePrivateProfileString("RUKAN", "Y", "50", SettingsFile);
    WritePrivateProfileString("RUKAN", "W", "800", SettingsFile);
    WritePrivateProfileString("RUKAN", "H", "500", SettingsFile);
    TFilerApplication app("RUKAN", nullptr, nullptr, "", SW_SHOWNORMAL);
    TMainFrame* frame = start(app);
    const RECT r = rectOf(frame);
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right - r.left, r.bottom - r.top}),
              std::vector<int>({100, 50, 800, 500}));
    // The query stores the rectangle each time it is asked, also when the
    // window then stays.
    MoveWindow(frame, 120, 60, 700, 450, TRUE);
    owltest::ProcessEvents();
    // CanClose answers yes yet the frame is not closed by it, as the next check shows.
    EXPECT_TRUE(frame->CanClose());
    EXPECT_EQ(storedRect(), (std::vector<int>{120, 60, 700, 450}));
    EXPECT_NE(app.MainWindow, nullptr);
    // A position left of the screen is written with its sign and read back.
    MoveWindow(frame, -20, 10, 700, 450, TRUE);
    owltest::ProcessEvents();
    const RECT moved = rectOf(frame);
    // The window manager decides where the frame really lands, so the expected X is taken from the
    // moved rectangle and is only required to be negative.
    ASSERT_LT(moved.left, 0);
    closeFrame(app);
    EXPECT_EQ(storedRect(), (std::vector<int>{moved.left, 10, 700, 450}));
}

TEST_F(MainFrameTest, NewOpensFileWindowsWithTheirOwnDirectories) {
    TFilerApplication app("RUKAN", nullptr, nullptr, "", SW_SHOWNORMAL);
    TMainFrame* frame = start(app);
    // Two more windows make three; the newest becomes the active child.
    ASSERT_TRUE(owltest::ChooseMenu(frame, CM_CREATECHILD));
    ASSERT_TRUE(owltest::ChooseMenu(frame, CM_CREATECHILD));
    owltest::ProcessEvents();
    std::vector<HWND> children = owltest::MdiChildren(frame);
    ASSERT_EQ(children.size(), 3u);
    auto* last = dynamic_cast<TFileWindow*>(children[2]);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(owltest::ActiveMdiChild(frame), last);
    // The cursor is set directly to the SUB entry, and Enter then moves only this window into SUB,
    // as the two older windows still show D:\START.
    last->cursor = 0;
    while (std::strcmp(last->entries.at(last->cursor).name, "SUB") != 0) ++last->cursor;
    owltest::PressKey(last, VK_RETURN);
    owltest::ProcessEvents();
    EXPECT_STREQ(last->curDir, "D:\\START\\SUB");
    for (int i : {0, 1}) EXPECT_STREQ(dynamic_cast<TFileWindow*>(children[i])->curDir, "D:\\START") << i;
    // Close All closes the file windows; the frame stays and opens new ones.
    owltest::ChooseMenu(frame, CM_CLOSECHILDREN);
    owltest::ProcessEvents();
    EXPECT_TRUE(owltest::MdiChildren(frame).empty());
    owltest::ChooseMenu(frame, CM_CREATECHILD);
    owltest::ProcessEvents();
    EXPECT_EQ(owltest::MdiChildren(frame).size(), 1u);
    closeFrame(app);
}

TEST_F(MainFrameTest, StatusLineShowsTheEntryUnderTheCursorUnlessStatusIsZero) {
    makeFile('D', "START/a long name.txt", "12345");
    // An empty value writes nothing, so STATUS is absent and the line is shown; the written value
    // lasts into the next pass, where "1" shows the line and "0" hides it.
    for (const char* status : {"", "1", "0"}) {
        if (*status) WritePrivateProfileString("RUKAN", "STATUS", status, SettingsFile);
        TFilerApplication app("RUKAN", nullptr, nullptr, "", SW_SHOWNORMAL);
        TMainFrame* frame = start(app);
        const bool shown = std::string(status) != "0";
        EXPECT_EQ(IsStatusLineShown(frame) != FALSE, shown) << status;
        auto* w = dynamic_cast<TFileWindow*>(owltest::ActiveMdiChild(frame));
        ASSERT_NE(w, nullptr);
        // The entry is looked for under its short DOS name, while the status line shows the long
        // name and the size 5.
        while (w->cursor + 1 < w->count && std::strcmp(w->entries.at(w->cursor).name, "ALONGN~1.TXT") != 0)
            owltest::PressKey(w, VK_DOWN);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the line's update is kept back a little
        owltest::ProcessEvents();
        // Only the start of the text is compared: the long name, two spaces, the size, two spaces.
        EXPECT_EQ(GetStatusLineText(frame).rfind("a long name.txt  5  ", 0) == 0, shown)
            << status << ": " << GetStatusLineText(frame);
        closeFrame(app);
    }
}

}  // namespace
