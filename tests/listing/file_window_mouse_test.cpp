// The file window's mouse: clicks, double clicks, and drags onto other MDI
// children, checked on disk on temporary drives.
#include <algorithm>
#include <string>
#include <vector>

#include "listing/file_window_fixture.h"
#include "platform/memory/global_memory.h"
#include "viewer/viewer_window.h"

namespace {

class FileWindowMouse : public FileWindowTest {
protected:
    // D:\WORK holds ".", "..", SUB, A.TXT, B.TXT and C.
    void SetUp() override {
        FileWindowTest::SetUp();
        makeDir('D', "WORK/SUB");
        for (const char* f : {"WORK/A.TXT", "WORK/B.TXT", "WORK/C"}) makeFile('D', f, std::string("data of ") + f);
    }

    static bool marked(TFileWindow* w, const char* name) {
        return (w->entries.at(indexOf(w, name)).attr & TFname::Marked) != 0;
    }
    static POINT centreOf(TFileWindow* w, const char* name) {
        const RECT r = cellOf(w, indexOf(w, name));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A point of another window's client area in the client coordinates of w,
    // where the captured mouse reports it.
    static POINT inside(HWND w, HWND other, POINT pt = POINT{20, 5}) {
        ClientToScreen(other, &pt);
        ScreenToClient(w, &pt);
        return pt;
    }
    static void click(HWND w, POINT p) {
        owltest::MouseDown(w, p.x, p.y);
        owltest::MouseUp(w, p.x, p.y);
        owltest::ProcessEvents();
    }
    // Press at from, move a little with the button held, release at to.
    static void drag(HWND w, POINT from, POINT to, owltest::Button b = owltest::Button::Left) {
        const bool left = b == owltest::Button::Left;
        owltest::MouseDown(w, from.x, from.y, b);
        owltest::MouseMove(w, from.x + 3, from.y + 1, left, !left);
        owltest::MouseMove(w, to.x, to.y, left, !left);
        owltest::MouseUp(w, to.x, to.y, b);
        owltest::ProcessEvents();
    }
    // A second file window on dosPath, placed clear of the first.
    TFileWindow* openBeside(const char* dosPath) {
        TFileWindow* w = open(dosPath, 10, 1);
        RECT r;
        GetWindowRect(w, &r);
        MoveWindow(w, 700, 400, r.right - r.left, r.bottom - r.top, TRUE);
        owltest::ProcessEvents();
        return w;
    }
    std::vector<TViewerWindow*> viewers() {
        std::vector<TViewerWindow*> found;
        for (HWND w : owltest::MdiChildren(frame))
            if (auto* v = dynamic_cast<TViewerWindow*>(w)) found.push_back(v);
        return found;
    }
};

TEST_F(FileWindowMouse, ClicksMoveTheCursorAndToggleMarks) {
    // Three lines a column: ". .. A.TXT", then the other three entries, with
    // a strip of a few pixels below the last full line.
    auto* w = open("D:\\WORK", 3, 1, 0);
    RECT outer;
    GetWindowRect(w, &outer);
    MoveWindow(w, 0, 0, outer.right - outer.left + 24 * charWidth, outer.bottom - outer.top + lineHeight / 2, TRUE);
    owltest::ProcessEvents();
    ASSERT_EQ(w->rows, 3);
    ASSERT_EQ(indexOf(w, "A.TXT"), 2);
    ASSERT_EQ(w->count, 6);
    const int cell = 24 * charWidth;

    struct Case {
        const char* what;
        POINT at;
        int cursor;            // -1: unchanged
        const char* toggled;   // the entry whose mark flips, or none
    } cases[] = {
        {"a file", centreOf(w, "B.TXT"), indexOf(w, "B.TXT"), "B.TXT"},
        {"the same file again", centreOf(w, "B.TXT"), indexOf(w, "B.TXT"), "B.TXT"},
        {"a directory", centreOf(w, "SUB"), indexOf(w, "SUB"), "SUB"},
        {"the second column's first line", POINT{cell + 2, 1}, 3, w->entries.at(3).name},
        {"\"..\"", centreOf(w, ".."), -1, nullptr},
        {"\".\"", centreOf(w, "."), -1, nullptr},
        {"the strip below the last line", POINT{5, 3 * lineHeight + 1}, -1, nullptr},
        {"beyond the last entry", POINT{2 * cell + 2, 1}, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = w->cursor;
        std::vector<bool> marks;
        for (int i = 0; i < w->count; ++i) marks.push_back((w->entries.at(i).attr & TFname::Marked) != 0);
        click(w, c.at);
        EXPECT_EQ(w->cursor, c.cursor < 0 ? before : c.cursor);
        for (int i = 0; i < w->count; ++i) {
            const bool flipped = marks[i] != ((w->entries.at(i).attr & TFname::Marked) != 0);
            EXPECT_EQ(flipped, c.toggled && indexOf(w, c.toggled) == i) << w->entries.at(i).name;
        }
        EXPECT_EQ(GetCapture(), nullptr);
    }

    // Scrolled on by a column, the first visible cell is the second column.
    owltest::ClickHScroll(w, 1);
    owltest::ProcessEvents();
    ASSERT_EQ(w->FirstColumn(), 1);
    click(w, POINT{2, lineHeight + 2});
    EXPECT_EQ(w->cursor, 4);
}

TEST_F(FileWindowMouse, DoubleClicksEnterDirectoriesOnly) {
    struct Case {
        const char* entry;
        const char* dirAfter;
        bool markedOnce;
    } cases[] = {
        {"SUB", "D:\\WORK\\SUB", false},
        {"..", "D:\\", false},
        {"A.TXT", "D:\\WORK", true},  // the first click's mark, not undone by the second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        auto* w = open("D:\\WORK");
        const POINT p = centreOf(w, c.entry);
        owltest::DoubleClick(w, p.x, p.y);
        owltest::ProcessEvents();
        EXPECT_STREQ(w->curDir, c.dirAfter);
        if (c.markedOnce) {
            EXPECT_TRUE(marked(w, c.entry));
        }
        w->ShutDownWindow();
        owltest::ProcessEvents();
    }
}

TEST_F(FileWindowMouse, LeftDragOntoAFileWindowCopiesTheMarkedEntries) {
    makeDir('E', "DEST");
    auto* target = openBeside("E:\\DEST");
    auto* source = open("D:\\WORK");
    ASSERT_EQ(owltest::ActiveMdiChild(frame), source);
    source->entries.at(indexOf(source, "B.TXT")).attr |= TFname::Marked;

    // The press marks A.TXT, so it travels with B.TXT.
    drag(source, centreOf(source, "A.TXT"), inside(source, target));

    EXPECT_EQ(readFile(path('E', "DEST/A.TXT")), "data of WORK/A.TXT");
    EXPECT_EQ(readFile(path('E', "DEST/B.TXT")), "data of WORK/B.TXT");
    EXPECT_FALSE(exists(path('E', "DEST/C")));
    EXPECT_TRUE(exists(path('D', "WORK/A.TXT")));
    EXPECT_TRUE(exists(path('D', "WORK/B.TXT")));
    EXPECT_FALSE(source->dragging);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(CursorId(GetCursor()), IDC_ARROW);
}

TEST_F(FileWindowMouse, TheDropLandsOnTheWindowUnderThePointer) {
    // Just inside the target's outer top edge (its caption bar) and just
    // below its outer bottom edge, where an offset between the child's and
    // the MDI client's coordinates would pick the wrong window.
    makeDir('E', "DEST");
    auto* target = openBeside("E:\\DEST");
    auto* source = open("D:\\WORK");
    RECT r;
    GetWindowRect(target, &r);
    auto sourcePoint = [&](int x, int y) {
        POINT p{x, y};
        ScreenToClient(source, &p);
        return p;
    };

    drag(source, centreOf(source, "B.TXT"), sourcePoint(r.left + 30, r.bottom + 2));
    EXPECT_FALSE(exists(path('E', "DEST/B.TXT")));

    drag(source, centreOf(source, "A.TXT"), sourcePoint(r.left + 30, r.top + 2));
    EXPECT_TRUE(exists(path('E', "DEST/A.TXT")));
}

TEST_F(FileWindowMouse, RightDragOntoAFileWindowMovesTheSelection) {
    makeDir('E', "DEST");
    auto* target = openBeside("E:\\DEST");
    auto* source = open("D:\\WORK");
    ASSERT_EQ(owltest::ActiveMdiChild(frame), source);
    // Nothing marked: the right press changes nothing, and the entry under
    // the cursor bar is the selection.
    source->cursor = indexOf(source, "C");

    drag(source, centreOf(source, "A.TXT"), inside(source, target), owltest::Button::Right);

    EXPECT_EQ(readFile(path('E', "DEST/C")), "data of WORK/C");
    EXPECT_FALSE(exists(path('D', "WORK/C")));
    EXPECT_TRUE(exists(path('D', "WORK/A.TXT")));
    EXPECT_FALSE(exists(path('E', "DEST/A.TXT")));
    EXPECT_FALSE(marked(source, "A.TXT"));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FileWindowMouse, DropsThatTransferNothing) {
    makeDir('E', "DEST");
    auto* target = openBeside("E:\\DEST");
    auto* source = open("D:\\WORK");
    ASSERT_EQ(owltest::ActiveMdiChild(frame), source);
    const POINT a = centreOf(source, "A.TXT");

    // Released over the dragging window itself: the press's mark stays.
    drag(source, a, centreOf(source, "C"));
    EXPECT_TRUE(marked(source, "A.TXT"));
    EXPECT_EQ(source->cursor, indexOf(source, "A.TXT"));
    EXPECT_FALSE(source->dragging);

    // Pressed and released over the other window without a move: no drag.
    const POINT there = inside(source, target);
    owltest::MouseDown(source, a.x, a.y, owltest::Button::Right);
    owltest::MouseUp(source, there.x, there.y, owltest::Button::Right);
    owltest::ProcessEvents();

    // Released over the frame's empty MDI area.
    drag(source, a, inside(source, frame->ClientWnd, POINT{1100, 800}));

    EXPECT_FALSE(exists(path('E', "DEST/A.TXT")));
    EXPECT_TRUE(exists(path('D', "WORK/A.TXT")));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FileWindowMouse, LeftDragOntoAViewerViewsEachSelectedFile) {
    makeFile('E', "SEEN.TXT", "already shown");
    TestApp().MakeWindow(
        new TViewerWindow(frame, "E:\\SEEN.TXT", GlobalAlloc(GMEM_MOVEABLE, TViewerWindow::BlockSize)));
    owltest::ProcessEvents();
    ASSERT_EQ(viewers().size(), 1u);
    TViewerWindow* seen = viewers()[0];
    MoveWindow(seen, 700, 400, 300, 200, TRUE);
    auto* source = open("D:\\WORK");
    ASSERT_EQ(owltest::ActiveMdiChild(frame), source);
    source->entries.at(indexOf(source, "C")).attr |= TFname::Marked;

    drag(source, centreOf(source, "A.TXT"), inside(source, seen));

    std::vector<std::string> captions;
    for (TViewerWindow* v : viewers()) captions.push_back(v->GetCaption());
    EXPECT_EQ(captions.size(), 3u);
    EXPECT_EQ(seen->GetCaption(), "E:\\SEEN.TXT");
    for (const char* want : {"D:\\WORK\\A.TXT", "D:\\WORK\\C"})
        EXPECT_NE(std::find(captions.begin(), captions.end(), want), captions.end()) << want;

    // A right drop onto a viewer hands its caption, a file, to the move:
    // neither the selection nor that file may suffer.
    drag(source, centreOf(source, "B.TXT"), inside(source, seen), owltest::Button::Right);
    EXPECT_TRUE(exists(path('D', "WORK/B.TXT")));
    EXPECT_TRUE(exists(path('D', "WORK/A.TXT")));
    EXPECT_EQ(readFile(path('E', "SEEN.TXT")), "already shown");
}

}  // namespace
