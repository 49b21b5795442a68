// What a file window paints, checked on the grabbed client area.
#include <filesystem>
#include <string>

#include "listing/file_window_fixture.h"

namespace {

constexpr COLORREF Black = RGB(0, 0, 0), White = RGB(255, 255, 255);
constexpr COLORREF Cyan = RGB(0, 255, 255), Yellow = RGB(255, 255, 0), Green = RGB(0, 255, 0),
                   Blue = RGB(0, 0, 255), Magenta = RGB(255, 0, 255);

class FileWindowPaint : public FileWindowTest {
protected:
    // A point of the bar that no text covers: the last characters of a mode-1 cell.
    static COLORREF barColour(const owltest::Image& img, const RECT& cell) {
        return img.Pixel(cell.right - charWidth, cell.top + lineHeight / 2);
    }
    // The rightmost pixel of a row of a cell that is not black; -1 for none.
    static int rightmostLit(const owltest::Image& img, const RECT& cell) {
        for (int x = cell.right - 1; x >= cell.left; --x)
            for (int y = cell.top; y < cell.bottom; ++y)
                if (img.Pixel(x, y) != Black) return x;
        return -1;
    }
};

// The cursor bar takes the colour of the entry's attribute of highest
// priority: system, hidden, read-only, archive, directory. The text of an
// entry without the cursor has that colour on black.
TEST_F(FileWindowPaint, ColoursFollowAttributePriority) {
    struct Case {
        const char* name;
        unsigned attr;
        bool directory;
        COLORREF colour;
    } cases[] = {
        {"RA.TXT", 0x21, false, Green},  {"RO.TXT", 0x01, false, Green},
        {"AR.TXT", 0x20, false, Yellow}, {"SH.TXT", 0x06, false, Magenta},
        {"SYS.TXT", 0x25, false, Magenta}, {"HIDDIR", 0x12, true, Blue},
        {"DIR", 0x10, true, Cyan},       {"HID.TXT", 0x23, false, Blue},
    };
    for (const Case& c : cases) {
        if (c.directory) makeDir('D', c.name);
        else makeFile('D', c.name, "x");
        std::string dosPath = std::string("D:\\") + c.name;
        ASSERT_EQ(dos::setfileattr(dosPath.c_str(), c.attr), 0) << c.name;
    }
    TFileWindow* w = open("D:\\", 20, 3);
    for (const Case& c : cases) {
        const int i = indexOf(w, c.name);
        ASSERT_GE(i, 0) << c.name;
        w->cursor = i;
        InvalidateRect(w, nullptr, FALSE);
        owltest::Image img = grab(w);
        EXPECT_EQ(barColour(img, cellOf(w, i)), c.colour) << c.name << " under the cursor";
        // Off the cursor: the bar is black and the text has the colour.
        w->cursor = i == 0 ? 1 : 0;
        InvalidateRect(w, nullptr, FALSE);
        img = grab(w);
        const RECT cell = cellOf(w, i);
        EXPECT_EQ(barColour(img, cell), Black) << c.name;
        EXPECT_GT(img.Count(cell, c.colour), 0) << c.name << " text";
    }
}

TEST_F(FileWindowPaint, StarIsWhiteForAMarkAndTextIsBlackOnTheBar) {
    makeFile('D', "MARKED.TXT", "x");
    makeFile('D', "PLAIN.TXT", "x");
    TFileWindow* w = open("D:\\", 20, 3);
    const int marked = indexOf(w, "MARKED.TXT"), plain = indexOf(w, "PLAIN.TXT");
    w->entries.at(marked).attr |= TFname::Marked;
    w->cursor = marked;
    InvalidateRect(w, nullptr, FALSE);
    owltest::Image img = grab(w);
    for (int i : {marked, plain}) {
        const RECT cell = cellOf(w, i);
        const RECT star{cell.left, cell.top, cell.left + charWidth - 1, cell.bottom};
        EXPECT_EQ(img.Count(star, White) > 0, i == marked) << "star of " << i;
    }
    // On the bar: yellow ground, black text, nothing else.
    const RECT cell = cellOf(w, marked);
    const RECT text{cell.left + charWidth, cell.top, cell.right, cell.bottom};
    const int all = (text.right - text.left) * (text.bottom - text.top);
    EXPECT_GT(img.Count(text, Black), 0);
    EXPECT_GT(img.Count(text, Yellow), all / 2);
    EXPECT_EQ(img.Count(text, Black) + img.Count(text, Yellow), all);
    // Without the cursor the mark's star stays white.
    w->cursor = plain;
    InvalidateRect(w, nullptr, FALSE);
    img = grab(w);
    const RECT star{cell.left, cell.top, cell.left + charWidth - 1, cell.bottom};
    EXPECT_GT(img.Count(star, White), 0);
}

// Sizes end 20 characters after the text start whatever the name, with or
// without an extension; "< DIR >" starts at character 15; the date of mode 2
// at character 23.
TEST_F(FileWindowPaint, SizesAreRightAlignedAndDatesFollowInModeTwo) {
    makeFile('D', "A.TXT", "1234567");
    makeFile('D', "LONGNAME", std::string(123456, 'x'));
    makeFile('D', "B", "");
    makeDir('D', "SUBDIR");
    makeFile('D', "CURSOR.ON", "");
    TFileWindow* w = open("D:\\", 20, 3);
    w->cursor = indexOf(w, "CURSOR.ON");
    InvalidateRect(w, nullptr, FALSE);
    owltest::Image img = grab(w);
    for (const char* name : {"A.TXT", "LONGNAME", "B"}) {
        const RECT cell = cellOf(w, indexOf(w, name));
        const int right = rightmostLit(img, cell);
        EXPECT_GT(right, cell.left + 20 * charWidth) << name;
        EXPECT_LT(right, cell.left + 21 * charWidth) << name;
    }
    const RECT dir = cellOf(w, indexOf(w, "SUBDIR"));
    const RECT before{dir.left + 9 * charWidth, dir.top, dir.left + 15 * charWidth, dir.bottom};
    const RECT at{dir.left + 15 * charWidth, dir.top, dir.left + 22 * charWidth, dir.bottom};
    EXPECT_EQ(img.Count(before, Cyan), 0);
    EXPECT_GT(img.Count(at, Cyan), 0);
    for (const char* name : {"A.TXT", "SUBDIR"}) {
        const RECT cell = cellOf(w, indexOf(w, name));
        EXPECT_LT(rightmostLit(img, cell), cell.left + 23 * charWidth) << name << " in mode 1";
    }

    key(w, '2', true);
    w->cursor = indexOf(w, "CURSOR.ON");
    InvalidateRect(w, nullptr, FALSE);
    img = grab(w);
    struct Dated {
        const char* name;
        COLORREF colour;
    } dated[] = {{"A.TXT", Yellow}, {"SUBDIR", Cyan}};
    for (const Dated& d : dated) {
        const RECT cell = cellOf(w, indexOf(w, d.name));
        const RECT date{cell.left + 23 * charWidth, cell.top, cell.left + 37 * charWidth, cell.bottom};
        EXPECT_GT(img.Count(date, d.colour), 0) << d.name;
        EXPECT_LT(rightmostLit(img, cell), cell.left + 37 * charWidth) << d.name;
    }
}

// Sizes past the field's seven characters print shorter, in the same place:
// they never run over the extension or into the next column, in either mode.
TEST_F(FileWindowPaint, LargeSizesStayInTheirField) {
    struct Case {
        const char* name;
        long long size;
        int characters;  // of the size text
    } cases[] = {
        {"SMALL.TXT", 9999999, 7},          // 9999999
        {"MID.TXT", 150000000, 7},          // 146484K
        {"BIG.DAT", 3000000000LL, 5},       // 2861M
        {"HUGE.ISO", 5368709121LL, 5},      // 5120M
        {"NOEXT", 10000000, 5},             // 9765K
    };
    for (const Case& c : cases) {
        // Sparse: the sizes take no room.
        std::filesystem::resize_file(makeFile('D', c.name), static_cast<std::uintmax_t>(c.size));
    }
    makeFile('D', "CURSOR.ON", "");
    TFileWindow* w = open("D:\\", 20, 3);
    for (int mode : {1, 2}) {
        key(w, mode == 1 ? '3' : '2', true);
        w->cursor = indexOf(w, "CURSOR.ON");
        InvalidateRect(w, nullptr, FALSE);
        const owltest::Image img = grab(w);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(mode));
            const RECT cell = cellOf(w, indexOf(w, c.name));
            // The size is what is lit between the extension and the date.
            const RECT field{cell.left + 14 * charWidth, cell.top, cell.left + 22 * charWidth, cell.bottom};
            int left = -1, right = -1;
            for (int x = field.left; x < field.right; ++x) {
                for (int y = field.top; y < field.bottom; ++y) {
                    if (img.Pixel(x, y) == Black) continue;
                    if (left < 0) left = x;
                    right = x;
                }
            }
            EXPECT_GT(right, cell.left + 20 * charWidth);
            EXPECT_LT(right, cell.left + 21 * charWidth);
            EXPECT_GE(left, cell.left + (21 - c.characters) * charWidth);
            EXPECT_LT(left, cell.left + (22 - c.characters) * charWidth);
            // Nothing between the extension's end and the size.
            const RECT gap{cell.left + 13 * charWidth + 1, cell.top, cell.left + 14 * charWidth, cell.bottom};
            EXPECT_EQ(img.Count(gap, Black), (gap.right - gap.left) * (gap.bottom - gap.top));
            if (mode == 1) {
                EXPECT_EQ(rightmostLit(img, cell), right);
            }
        }
    }
}

TEST_F(FileWindowPaint, EmptyListingSaysSoInTheMiddle) {
    TFileWindow* w = open("E:\\", 20, 3);
    ASSERT_EQ(w->count, 0);
    owltest::Image img = grab(w);
    const int total = img.Width() * img.Height();
    const int white = img.Count(RECT{0, 0, img.Width(), img.Height()}, White);
    EXPECT_GT(white, 0);
    EXPECT_EQ(white + img.Count(RECT{0, 0, img.Width(), img.Height()}, Black), total);
    // All of the text lies on the middle line, centred: ten double-width
    // characters, 20 cells.
    const RECT middle{img.Width() / 2 - 10 * charWidth - 1, img.Height() / 2, img.Width() / 2 + 10 * charWidth + 1,
                      img.Height() / 2 + lineHeight};
    EXPECT_EQ(img.Count(middle, White), white);
}

}  // namespace
