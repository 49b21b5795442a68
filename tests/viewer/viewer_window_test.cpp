// Viewer windows headless: the keys of the table, the last page, painting,
// closing, the temporary viewer and failures.
#include "platform/memory/faults.h"
#include "viewer_fixture.h"

#include "platform/owl/status_line.h"

#include <string>

namespace {

// "L01\r\n" ... "L12\r\n": 13 lines, the last one empty.
std::string twelveLines() {
    std::string s;
    for (int i = 1; i <= 12; ++i) s += (i < 10 ? "L0" : "L") + std::to_string(i) + "\r\n";
    return s;
}

TEST_F(ViewerTest, KeysPageThroughTheText) {
    makeFile('C', "t.txt", twelveLines());
    TViewerWindow* v = open("C:\\T.TXT", 5);
    ASSERT_EQ(v->rows, 5);
    ASSERT_EQ(v->lineCount, 13u);
    struct Step {
        int vk;
        bool shift;
        std::int32_t topLine;
        const char* top;
    };
    const Step steps[] = {
        {VK_UP, false, 1, "L01\r"},      // nothing above the first line
        {VK_DOWN, false, 2, "L02\r"},
        {'2', false, 3, "L03\r"},
        {VK_RIGHT, false, 8, "L08\r"},   // a page on
        {'6', false, 9, "L09\r"},        // not a whole page left: the last page
        {VK_DOWN, false, 9, "L09\r"},    // the last line in view: the last page again
        {VK_RIGHT, false, 9, "L09\r"},
        {VK_UP, false, 8, "L08\r"},
        {'8', false, 7, "L07\r"},
        {VK_LEFT, false, 2, "L02\r"},    // a page back
        {'4', false, 1, "L01\r"},        // less than a page: to the start
        {VK_HOME, true, 9, "L09\r"},     // Shift+Home: the last page
        {VK_HOME, false, 1, "L01\r"},
        {'X', false, 1, "L01\r"},        // any other key does nothing
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.top);
        key(v, s.vk, s.shift);
        EXPECT_EQ(v->topLine, s.topLine);
        EXPECT_EQ(topText(v), s.top);
    }
}

TEST_F(ViewerTest, TopLineNamesTheLineAtTheTopAfterTheLastPage) {
    // A text shorter than the window: the last page is the whole text.
    makeFile('C', "short.txt", "A\r\nB");
    TViewerWindow* v = open("C:\\SHORT.TXT", 5);
    key(v, VK_HOME, true);
    EXPECT_EQ(v->topLine, 1);
    EXPECT_EQ(v->topPos, 0u);
    key(v, VK_DOWN);
    EXPECT_EQ(v->topLine, 1);

    // One row: the last page is the empty last line, and Up leaves it.
    makeFile('C', "one.txt", "A\r\nB\r\n");
    TViewerWindow* w = open("C:\\ONE.TXT", 1);
    key(w, VK_HOME, true);
    EXPECT_EQ(w->topLine, 3);
    EXPECT_EQ(topText(w), "");
    key(w, VK_UP);
    EXPECT_EQ(w->topLine, 2);
    EXPECT_EQ(topText(w), "B\r");
    key(w, VK_UP);
    EXPECT_EQ(topText(w), "A\r");
    EXPECT_EQ(w->topLine, 1);
}

TEST_F(ViewerTest, SidewaysScrollStopsAtItsLimits) {
    Settings.pagerWidth = 6;
    makeFile('C', "t.txt", "abcdef");
    TViewerWindow* v = open("C:\\T.TXT", 3);
    for (int i = 0; i < 10; ++i) key(v, VK_RIGHT, true);
    EXPECT_EQ(v->hScroll, 5);
    for (int i = 0; i < 10; ++i) key(v, '4', true);
    EXPECT_EQ(v->hScroll, 0);
}

TEST_F(ViewerTest, PaintsWhiteTextOnBlackFromTheSidewaysPosition) {
    makeFile('C', "t.txt", "WWWW\r\nWWWW\r\n\tW");
    TViewerWindow* v = open("C:\\T.TXT", 5);
    const COLORREF white = RGB(255, 255, 255);
    auto rowWhite = [&](const owltest::Image& img, int r) {
        return img.Count(RECT{0, r * lineHeight, img.Width(), (r + 1) * lineHeight}, white);
    };
    owltest::Image img = owltest::Grab(v);
    EXPECT_GT(rowWhite(img, 0), 0);
    EXPECT_GT(rowWhite(img, 1), 0);
    EXPECT_GT(rowWhite(img, 2), 0);
    EXPECT_EQ(rowWhite(img, 3), 0);  // nothing after the text's end
    EXPECT_EQ(img.Count(RECT{0, 2 * lineHeight, 4 * charWidth, 3 * lineHeight}, white), 0);  // the tab's 4 blanks
    for (int i = 0; i < 4; ++i) key(v, VK_RIGHT, true);
    img = owltest::Grab(v);
    EXPECT_EQ(rowWhite(img, 0), 0);  // "WWWW" scrolled out of view, nothing of it left behind
    EXPECT_GT(rowWhite(img, 2), 0);  // the W after the tab is now in the first cell
}

TEST_F(ViewerTest, EnterAndEscapeCloseAndTheBlockIsFreed) {
    makeFile('C', "t.txt", "text");
    const int before = memory::liveBlocks();
    for (int vk : {VK_RETURN, VK_ESCAPE}) {
        TViewerWindow* v = open("C:\\T.TXT", 3);
        ASSERT_TRUE(IsWindow(v));
        key(v, vk);
        EXPECT_FALSE(IsWindow(v));
    }
    EXPECT_EQ(memory::liveBlocks(), before);
}

TEST_F(ViewerTest, CtrlHomeActivatesTheNextWindow) {
    makeFile('C', "t.txt", "text");
    TViewerWindow* first = open("C:\\T.TXT", 3);
    TViewerWindow* second = open("C:\\T.TXT", 3);
    ASSERT_EQ(owltest::ActiveMdiChild(frame), second);
    key(second, VK_HOME, false, true);
    EXPECT_EQ(owltest::ActiveMdiChild(frame), first);
}

// The frame's status line names the line at the top of the active viewer and
// how far into the file that is; activating another viewer shows its place.
TEST_F(ViewerTest, TheStatusLineFollowsTheActiveViewer) {
    ShowStatusLine(frame, TRUE);
    makeFile('C', "t.txt", twelveLines());  // 60 bytes, 5 a line
    const auto status = [&] {
        owltest::ProcessEvents();
        return GetStatusLineText(frame);
    };
    TViewerWindow* first = open("C:\\T.TXT", 5);
    EXPECT_EQ(status(), "1 行目  0%");
    key(first, VK_DOWN);
    key(first, VK_DOWN);
    EXPECT_EQ(status(), "3 行目  15%");  // the third line starts with the LF at byte 9
    key(first, VK_HOME, true);  // the end is in view
    EXPECT_EQ(status(), "9 行目  100%");
    TViewerWindow* second = open("C:\\T.TXT", 5);
    EXPECT_EQ(status(), "1 行目  0%");
    key(second, VK_HOME, false, true);
    ASSERT_EQ(owltest::ActiveMdiChild(frame), first);
    EXPECT_EQ(status(), "9 行目  100%");
}

TEST_F(ViewerTest, AFileThatCannotBeReadClosesTheViewerSilently) {
    owltest::Script script;
    const int before = memory::liveBlocks();
    TViewerWindow* v = open("C:\\NOSUCH.TXT", 3);
    owltest::Grab(v);
    owltest::ProcessEvents();
    EXPECT_FALSE(IsWindow(v));
    EXPECT_TRUE(script.Log().empty());
    EXPECT_EQ(memory::liveBlocks(), before);
}

TEST_F(ViewerTest, TheTemporaryViewerDeletesItsFileOnceLoaded) {
    const std::string file = makeFile('C', "WINDOWS/TEMP/stdout.tmp", "captured\r\n");
    auto* v = open<TTempViewerWindow>("C:\\WINDOWS\\TEMP\\STDOUT.TMP", 3, "caption of the copy");
    EXPECT_FALSE(exists(file));
    EXPECT_EQ(v->GetCaption(), "caption of the copy");
    EXPECT_EQ(topText(v), "captured\r");
    char name[16];
    GetClassName(v, name, sizeof name);
    EXPECT_STREQ(name, "ZTLHAVIEW");

    makeFile('C', "t.txt", "text");
    TViewerWindow* plain = open("C:\\T.TXT", 3);
    GetClassName(plain, name, sizeof name);
    EXPECT_STREQ(name, "ZTVIEW");
    WNDCLASS wc;
    plain->GetWindowClass(wc);
    EXPECT_STREQ(IconName(wc.hIcon), "ICON_2");
}

}  // namespace
