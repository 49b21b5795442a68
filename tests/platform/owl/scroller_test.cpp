// The scroller: position arithmetic, scroll bar messages (thumb applied on
// release when tracking is off) and scrolled pixels.
#include <climits>
#include <vector>

#include "support/owl_fixture.h"

namespace {

constexpr int kUnit = 40;

COLORREF columnColour(int col) { return RGB((col * 50) % 256, 255 - (col * 30) % 256, (col * 90) % 256); }

class TColumns : public TWindow {
public:
    TColumns() : TWindow(nullptr, "cols") {
        Attr.Style |= WS_HSCROLL;
        Scroller = new TScroller(this, kUnit, 1, 5, 0);
        Scroller->TrackMode = FALSE;
        Scroller->AutoMode = FALSE;
    }
    // Paints absolute columns; the framework's origin follows the scroller.
    // The range is set while painting, as a listing does when it learns its size.
    void Paint(HDC dc, bool, const RECT&) override {
        if (rangeInPaint >= 0) Scroller->SetRange(rangeInPaint, 0);
        for (int col = 0; col < 12; ++col) {
            HBRUSH b = CreateSolidBrush(columnColour(col));
            RECT r{col * kUnit, 0, (col + 1) * kUnit, 100};
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
    }
    long rangeInPaint = -1;
};

TEST(Scroller, PositionStaysWithinItsRangeAndFollowsTheBarMessages) {
    auto* w = ShowWindowObject(new TColumns, 3 * kUnit, 60);
    TScroller* s = w->Scroller;
    s->XLine = 3;  // a line and a page are a whole page of columns
    s->XPage = 3;
    struct Step {
        const char* what;
        void (*op)(TScroller*);
        long pos;
    } steps[] = {
        {"to 2", [](TScroller* x) { x->ScrollTo(2, 0); }, 2},
        {"by +10 stops at the range", [](TScroller* x) { x->ScrollBy(10, 0); }, 5},
        {"by -7 stops at 0", [](TScroller* x) { x->ScrollBy(-7, 0); }, 0},
        {"line down", [](TScroller* x) { x->HScroll(SB_LINEDOWN, 0); }, 3},
        {"page down", [](TScroller* x) { x->HScroll(SB_PAGEDOWN, 0); }, 5},
        {"page up", [](TScroller* x) { x->HScroll(SB_PAGEUP, 0); }, 2},
        {"thumb dragged: not yet", [](TScroller* x) { x->HScroll(SB_THUMBTRACK, 4); }, 2},
        {"thumb released", [](TScroller* x) { x->HScroll(SB_THUMBPOSITION, 4); }, 4},
        {"smaller range", [](TScroller* x) { x->SetRange(3, 0); }, 3},
    };
    for (const Step& st : steps) {
        st.op(s);
        EXPECT_EQ(s->XPos, st.pos) << st.what;
        EXPECT_EQ(GetScrollPos(w, SB_HORZ), st.pos) << st.what;
    }

    // The same through the window's scroll bar.
    s->SetRange(5, 0);
    s->ScrollTo(0, 0);
    s->XPage = 3;
    owltest::ClickHScroll(w, 2);
    EXPECT_EQ(s->XPos, 3);
    owltest::ClickHScroll(w, -1);  // an arrow moves by a line: here a page of columns
    EXPECT_EQ(s->XPos, 0);
    owltest::DragThumb(w, 2, false);
    EXPECT_EQ(s->XPos, 0);
    owltest::DragThumb(w, 2, true);
    EXPECT_EQ(s->XPos, 2);
    delete w;
}

// A range wider than the 16-bit bars of old: the bar's far end is the
// range's end.
TEST(Scroller, TheBarReachesTheEndOfALargeRange) {
    auto* w = ShowWindowObject(new TColumns, 3 * kUnit, 60);
    w->Scroller->SetRange(100000, 0);
    owltest::DragThumb(w, INT_MAX, true);
    EXPECT_EQ(w->Scroller->XPos, 100000);
    EXPECT_EQ(GetScrollPos(w, SB_HORZ), 100000);
    delete w;
}

// Either bar's codes move only their own axis, by that axis's line and page,
// to its own ends; with tracking on the thumb applies while dragged.
TEST(Scroller, EachBarMovesItsOwnAxisByItsOwnSteps) {
    struct Step {
        WPARAM code;
        int thumb;
        long x, y;  // after the code on the horizontal bar; the vertical one mirrors it
    };
    const Step steps[] = {
        {SB_LINEDOWN, 0, 2, 3},  {SB_PAGEDOWN, 0, 6, 8},    {SB_LINEUP, 0, 4, 5},
        {SB_BOTTOM, 0, 10, 20},  {SB_PAGEUP, 0, 6, 15},     {SB_TOP, 0, 0, 0},
        {SB_THUMBTRACK, 7, 7, 7}, {SB_THUMBPOSITION, 1, 7, 7}, {SB_ENDSCROLL, 0, 7, 7},
    };
    for (bool horizontal : {true, false}) {
        TScroller s(nullptr, 1, 1, 10, 20);
        s.XLine = 2, s.YLine = 3;
        s.XPage = 4, s.YPage = 5;
        s.TrackMode = TRUE;
        for (const Step& st : steps) {
            if (horizontal) {
                s.HScroll(st.code, st.thumb);
                EXPECT_EQ(s.XPos, st.x) << "horizontal code " << st.code;
                EXPECT_EQ(s.YPos, 0) << "horizontal code " << st.code;
            } else {
                s.VScroll(st.code, st.thumb);
                EXPECT_EQ(s.YPos, st.y) << "vertical code " << st.code;
                EXPECT_EQ(s.XPos, 0) << "vertical code " << st.code;
            }
        }
    }
}

TEST(Scroller, ScrolledPixelsMatchAFreshPaint) {
    auto* w = ShowWindowObject(new TColumns, 3 * kUnit, 60);
    for (long by : {1L, 2L, -1L, 4L}) {
        w->Scroller->ScrollBy(by, 0);
        owltest::Image scrolled = owltest::Grab(w);
        InvalidateRect(w, nullptr, TRUE);
        owltest::Image fresh = owltest::Grab(w);
        ASSERT_EQ(scrolled.pixels_, fresh.pixels_) << "after scrolling by " << by;
        EXPECT_EQ(scrolled.Pixel(1, 1), columnColour(static_cast<int>(w->Scroller->XPos)));
    }
    delete w;
}

TEST(Scroller, RangeShrunkWhilePaintingMovesThePositionAndRepaints) {
    auto* w = ShowWindowObject(new TColumns, 3 * kUnit, 60);
    w->Scroller->ScrollTo(4, 0);
    owltest::Grab(w);
    w->rangeInPaint = 1;
    InvalidateRect(w, nullptr, TRUE);
    owltest::Grab(w);                       // this paint clamps the position
    EXPECT_EQ(w->Scroller->XPos, 1);
    owltest::Image after = owltest::Grab(w);  // and the window is painted again
    EXPECT_EQ(after.Pixel(1, 1), columnColour(1));
    delete w;
}

}  // namespace
