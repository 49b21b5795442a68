// Cursor movement, paging and the scroller in whole columns.
#include <climits>
#include <string>

#include "listing/file_window_fixture.h"

namespace {

class FileWindowScroll : public FileWindowTest {
protected:
    // n files in the root of D: (a root lists no "." or "..").
    TFileWindow* listing(int n, int rows, int columns, int extra = 0) {
        for (int i = 0; i < n; ++i) makeFile('D', "F" + std::to_string(1000 + i) + ".TXT", "x");
        return open("D:\\", rows, columns, extra);
    }
};

// The range ends at the first column of the last page: the bar's far end
// shows the last column (a listing of three columns or fewer needs no
// scrolling at all).
TEST_F(FileWindowScroll, TheBarsFarEndShowsTheLastColumn) {
    struct Case {
        int count, rows;
        long range;
    } cases[] = {{40, 20, 0}, {61, 20, 3}, {100, 20, 3}, {1, 20, 0}, {100, 1, 99}, {121, 20, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " entries in " + std::to_string(c.rows) + " rows");
        TFileWindow* w = listing(c.count, c.rows, 3);
        grab(w);
        EXPECT_EQ(w->count, c.count);
        EXPECT_EQ(w->Scroller->XRange, c.range);
        // Dragged all the way right, the last entry is in view and painted.
        owltest::DragThumb(w, INT_MAX, true);
        owltest::ProcessEvents();
        EXPECT_EQ(w->FirstColumn(), c.range);
        const owltest::Image img = grab(w);
        const RECT last = cellOf(w, c.count - 1);
        EXPECT_LT(last.left, 3 * 24 * charWidth);
        EXPECT_GT(img.Count(last, RGB(255, 255, 0)), 0);
        w->ShutDownWindow();
        owltest::ProcessEvents();
        for (int i = 0; i < c.count; ++i) ::remove(path('D', "F" + std::to_string(1000 + i) + ".TXT").c_str());
    }
}

// Each case: where the cursor and the first visible column are, a key, and
// where they are afterwards (100 entries, 20 rows, 3 columns; 45 entries for
// the Right cases).
TEST_F(FileWindowScroll, MovesAndPagesByWholePagesOfColumns) {
    struct Case {
        const char* what;
        int count, cursor, first, vk, wantCursor, wantFirst;
    } cases[] = {
        {"Down within the page", 100, 5, 0, VK_DOWN, 6, 0},
        {"Down off the page scrolls a whole page", 100, 59, 0, VK_DOWN, 60, 3},
        {"Up off the page scrolls back a page", 100, 60, 3, VK_UP, 59, 0},
        {"Up at the first entry", 100, 0, 0, VK_UP, 0, 0},
        {"Down at the last entry", 100, 99, 3, VK_DOWN, 99, 3},
        {"Left by a column", 100, 65, 3, VK_LEFT, 45, 0},
        {"Left in the first column", 100, 5, 0, VK_LEFT, 5, 0},
        {"Right past the end does nothing", 45, 30, 0, VK_RIGHT, 30, 0},
        {"Right into the partly filled column", 45, 24, 0, VK_RIGHT, 44, 0},
        {"Right off the page", 100, 45, 0, VK_RIGHT, 65, 3},
        {"Comma: top of the first visible column", 100, 77, 3, VK_OEM_COMMA, 60, 3},
        {"Period: last entry of the page", 100, 5, 0, VK_OEM_PERIOD, 59, 0},
        {"Period on the last, partly filled page", 100, 61, 3, VK_OEM_PERIOD, 99, 3},
        // Nothing scrolls past the last page.
        {"Comma with the listing asked to scroll past its end", 100, 10, 5, VK_OEM_COMMA, 60, 3},
    };
    int made = 0;
    TFileWindow* w = nullptr;
    for (const Case& c : cases) {
        if (c.count != made) {
            if (w) w->ShutDownWindow();
            owltest::ProcessEvents();
            for (int i = made; i < c.count; ++i) makeFile('D', "F" + std::to_string(1000 + i) + ".TXT", "x");
            for (int i = c.count; i < made; ++i) ::remove(path('D', "F" + std::to_string(1000 + i) + ".TXT").c_str());
            made = c.count;
            w = open("D:\\", 20, 3);
            grab(w);
        }
        w->cursor = c.cursor;
        w->Scroller->ScrollTo(c.first, 0);
        key(w, c.vk);
        EXPECT_EQ(w->cursor, c.wantCursor) << c.what;
        EXPECT_EQ(w->FirstColumn(), c.wantFirst) << c.what;
    }
}

TEST_F(FileWindowScroll, RefreshShowsThePageOfTheCursor) {
    TFileWindow* w = listing(100, 20, 3);
    grab(w);
    w->cursor = 65;
    w->Refresh(FALSE);
    EXPECT_EQ(w->FirstColumn(), 3);
    // A cursor left beyond a listing that shrank goes to its last entry.
    for (int i = 50; i < 100; ++i) ::remove(path('D', "F" + std::to_string(1000 + i) + ".TXT").c_str());
    w->cursor = 99;
    w->Refresh(FALSE);
    EXPECT_EQ(w->cursor, 49);
    EXPECT_EQ(w->FirstColumn(), 0);
}

// One column more than the visible ones is painted, so that a partly
// visible column at the right edge is filled; cells past the listing are black.
TEST_F(FileWindowScroll, PaintFillsThePartlyVisibleColumn) {
    // A part of a fourth column: 12 cells of the default 8-pixel font (the
    // shared cell size is not measured before the first window exists).
    TFileWindow* w = listing(100, 20, 3, 12 * 8);
    owltest::Image img = grab(w);
    const int unit = 24 * charWidth;
    const RECT fourth{3 * unit, 0, img.Width(), 20 * lineHeight};
    EXPECT_GT(img.Count(fourth, RGB(255, 255, 0)), 0) << "entries 60..79 drawn in the fourth column";
    // At the last page, the cells beyond entry 99 are black.
    w->Scroller->ScrollTo(3, 0);
    img = grab(w);
    const RECT empty{unit, 0, 2 * unit, 20 * lineHeight};  // column of entries 80..99 at p=3 is the 2nd
    EXPECT_GT(img.Count(empty, RGB(255, 255, 0)), 0);
    const RECT beyond{2 * unit, 0, 3 * unit, 20 * lineHeight};
    EXPECT_EQ(img.Count(beyond, RGB(0, 0, 0)), unit * 20 * lineHeight);
}

// A window made narrower keeps its number of columns; paging still moves by it.
TEST_F(FileWindowScroll, ColumnsAreFixedAfterTheFirstLayout) {
    TFileWindow* w = listing(200, 20, 3);
    grab(w);
    RECT outer;
    GetWindowRect(w, &outer);
    MoveWindow(w, 0, 0, (outer.right - outer.left) / 2, outer.bottom - outer.top, TRUE);
    owltest::ProcessEvents();
    EXPECT_EQ(w->columns, 3);
    w->cursor = 59;
    key(w, VK_DOWN);
    EXPECT_EQ(w->FirstColumn(), 3);
    // Output modes change the column width, never the number of columns.
    key(w, '2', true);
    EXPECT_EQ(w->colWidth, 39);
    EXPECT_EQ(w->columns, 3);
    EXPECT_EQ(w->cursor, 0);
    EXPECT_EQ(w->FirstColumn(), 0);
}

}  // namespace

namespace {

// A refresh reads the listing and sorts it; a paint that was still asked to
// read the listing must not read it again and undo the sort.
TEST_F(FileWindowScroll, RefreshedListingStaysSortedAtTheNextPaint) {
    TFileWindow* w = listing(30, 20, 3);
    grab(w);
    w->entries.setSortCode(SortByName | SortDown);
    w->needRescan = true;  // as a drive chosen by digit leaves it
    w->Refresh(TRUE);
    grab(w);
    EXPECT_FALSE(w->needRescan);
    EXPECT_STREQ(w->entries.at(0).name, "F1029.TXT");
    EXPECT_STREQ(w->entries.at(29).name, "F1000.TXT");
}

}  // namespace

namespace {

// The scroll bar's arrows and page areas move by the whole page of columns;
// the thumb takes effect when it is released.
TEST_F(FileWindowScroll, ScrollBarMovesByPagesAndTheThumbOnRelease) {
    TFileWindow* w = listing(300, 20, 3);  // 15 columns
    grab(w);
    struct Case {
        int where;
        long want;
    } clicks[] = {{+1, 3}, {+2, 6}, {-1, 3}, {-2, 0}, {-2, 0}};
    for (const Case& c : clicks) {
        owltest::ClickHScroll(w, c.where);
        owltest::ProcessEvents();
        EXPECT_EQ(w->FirstColumn(), c.want) << "click " << c.where;
    }
    owltest::DragThumb(w, 7, false);
    owltest::ProcessEvents();
    EXPECT_EQ(w->FirstColumn(), 0);
    owltest::DragThumb(w, 7, true);
    owltest::ProcessEvents();
    EXPECT_EQ(w->FirstColumn(), 7);
}

// A wheel notch moves as a click on the scroll bar's arrow: towards the user
// a page of columns on, away from the user back; small steps of a fine wheel
// add up to notches, and the position stays within the range.
TEST_F(FileWindowScroll, TheWheelScrollsByThePageOfColumns) {
    TFileWindow* w = listing(300, 20, 3);  // 15 columns
    grab(w);
    struct Case {
        int angle;
        bool sideways;
        long want;
    } turns[] = {
        {-120, false, 3}, {-240, false, 9}, {120, false, 6},
        {-60, false, 6}, {-60, false, 9},  // two half notches make one
        {-120, true, 12}, {120, true, 9},   // tilted: right is on, left back
        {-1200, false, 12}, {1200, false, 0},  // the range ends it, as on the bar
    };
    for (const Case& c : turns) {
        owltest::Wheel(w, c.angle, c.sideways);
        owltest::ProcessEvents();
        EXPECT_EQ(w->FirstColumn(), c.want) << "angle " << c.angle << (c.sideways ? " sideways" : "");
    }
}

}  // namespace
