// Device contexts on a grabbed window: brushes and pens, text colour and
// background, alignment, tab stops, fonts by cell size, face enumeration.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/owl_fixture.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class TCanvas : public TWindow {
public:
    TCanvas() : TWindow(nullptr, "canvas") {}
    void GetWindowClass(WNDCLASS& wc) override {
        TWindow::GetWindowClass(wc);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
};

// Draws with a fresh device context of a cleared canvas and grabs the result.
template <class F>
owltest::Image draw(TCanvas* w, F f) {
    HDC dc = GetDC(w);
    RECT all{0, 0, 400, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    f(dc);
    ReleaseDC(w, dc);
    return owltest::Grab(w);
}

// Columns (x) that hold a pixel of colour c in rows [top, bottom).
std::vector<int> columnsWith(const owltest::Image& img, COLORREF c, int top = 0, int bottom = 200) {
    std::vector<int> xs;
    for (int x = 0; x < img.Width(); ++x)
        for (int y = top; y < std::min(bottom, img.Height()); ++y)
            if (img.Pixel(x, y) == c) {
                xs.push_back(x);
                break;
            }
    return xs;
}

TEST(Gdi, RectangleUsesPenAndBrushAndExcludesTheRightAndBottomEdges) {
    auto* w = ShowWindowObject(new TCanvas, 400, 200);
    HBRUSH cyan = CreateSolidBrush(RGB(0, 255, 255));
    owltest::Image img = draw(w, [&](HDC dc) {
        SelectObject(dc, cyan);
        Rectangle(dc, 10, 10, 30, 20);
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        SelectObject(dc, GetStockObject(NULL_PEN));
        Rectangle(dc, 40, 10, 50, 20);
    });
    DeleteObject(cyan);
    EXPECT_EQ(img.Pixel(10, 10), kBlack);            // default pen: black outline
    EXPECT_EQ(img.Pixel(29, 19), kBlack);
    EXPECT_EQ(img.Pixel(30, 15), kWhite);            // right edge excluded
    EXPECT_EQ(img.Pixel(20, 20), kWhite);            // bottom edge excluded
    EXPECT_EQ(img.Pixel(11, 11), RGB(0, 255, 255));  // interior: the brush
    EXPECT_EQ(img.Count(RECT{40, 10, 50, 20}, kBlack), 100);  // stock black brush, no pen
    EXPECT_EQ(img.Pixel(50, 15), kWhite);
    delete w;
}

TEST(Gdi, TextColourBackgroundModeAndCentredAlignment) {
    auto* w = ShowWindowObject(new TCanvas, 400, 200);
    const COLORREF yellow = RGB(255, 255, 0), blue = RGB(0, 0, 255);
    owltest::Image img = draw(w, [&](HDC dc) {
        SetTextColor(dc, blue);
        SetBkColor(dc, yellow);
        TextOut(dc, 10, 10, "MMMM", 4);  // opaque by default
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 10, 50, "MMMM", 4);
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        TextOut(dc, 200, 100, "MMMM", 4);
    });
    HDC dc = GetDC(w);
    SIZE ext;
    GetTextExtentPoint(dc, "MMMM", 4, &ext);
    ReleaseDC(w, dc);
    // Opaque: the text's cell is filled with the background colour.
    EXPECT_EQ(img.Count(RECT{10, 10, 10 + ext.cx, 10 + ext.cy}, yellow) + img.Count(RECT{10, 10, 10 + ext.cx, 10 + ext.cy}, blue),
              ext.cx * ext.cy);
    EXPECT_GT(img.Count(RECT{10, 10, 10 + ext.cx, 10 + ext.cy}, blue), 0);
    // Transparent: blue glyphs on the white canvas.
    EXPECT_EQ(img.Count(RECT{0, 50, 400, 50 + ext.cy}, yellow), 0);
    EXPECT_GT(img.Count(RECT{10, 50, 10 + ext.cx, 50 + ext.cy}, blue), 0);
    // Centred: the glyphs lie within 200 ± half the extent.
    std::vector<int> xs = columnsWith(img, blue, 100, 100 + ext.cy);
    ASSERT_FALSE(xs.empty());
    EXPECT_GE(xs.front(), 200 - ext.cx / 2);
    EXPECT_LT(xs.back(), 200 + ext.cx / 2);
    EXPECT_LE(xs.front(), 200 - ext.cx / 2 + 3);
    delete w;
}

// Setting a colour hands back the one before and keeps the colour without
// its high byte; without a context nothing is set.
TEST(Gdi, SettingAColourReturnsThePreviousOneWithoutTheHighByte) {
    auto* w = ShowWindowObject(new TCanvas, 400, 200);
    struct Case {
        const char* what;
        COLORREF (*set)(HDC, COLORREF);
        COLORREF (*get)(HDC);
        COLORREF initial;
    };
    const Case cases[] = {
        {"text", SetTextColor, GetTextColor, kBlack},
        {"background", SetBkColor, GetBkColor, kWhite},
    };
    for (const Case& c : cases) {
        HDC dc = GetDC(w);
        EXPECT_EQ(c.set(dc, 0x7F123456u), c.initial) << c.what;
        EXPECT_EQ(c.get(dc), 0x00123456u) << c.what;
        EXPECT_EQ(c.set(dc, RGB(1, 2, 3)), 0x00123456u) << c.what;
        ReleaseDC(w, dc);
        EXPECT_EQ(c.set(nullptr, RGB(1, 2, 3)), 0u) << c.what;
        EXPECT_EQ(c.get(nullptr), 0u) << c.what;
    }
    delete w;
}

TEST(Gdi, TabbedTextOutPlacesTextAtTheTabStopsFromTheOrigin) {
    auto* w = ShowWindowObject(new TCanvas, 400, 200);
    HDC dc = GetDC(w);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(w, dc);
    const int def = 8 * tm.tmAveCharWidth;  // default stops
    struct Case {
        const char* name;
        std::vector<int> stops;
        int origin;
        // Pieces drawn with TextOut at these x positions give the same picture.
        std::vector<std::pair<const char*, int>> pieces;
    } cases[] = {
        {"two stops", {65, 160}, 10, {{"AB", 10}, {"C", 75}, {"D", 170}}},
        {"beyond the last stop: default stops", {30, 40}, 0, {{"X", 0}, {"Y", 30}, {"Z", 40}, {"W", def}}},
        {"one stop repeats", {50}, 5, {{"X", 5}, {"Y", 55}, {"Z", 105}, {"W", 155}}},
        {"origin left of the text", {100}, 0, {{"Q", 20}, {"R", 100}}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) line += (i ? "\t" : "") + std::string(c.pieces[i].first);
        int startX = c.pieces[0].second;
        owltest::Image tabbed = draw(w, [&](HDC d) {
            TabbedTextOut(d, startX, 20, line.c_str(), static_cast<int>(line.size()), static_cast<int>(c.stops.size()),
                          c.stops.data(), c.origin);
        });
        owltest::Image pieces = draw(w, [&](HDC d) {
            for (auto& p : c.pieces) TextOut(d, p.second, 20, p.first, static_cast<int>(std::strlen(p.first)));
        });
        EXPECT_EQ(tabbed.pixels_, pieces.pixels_) << c.name;
    }
    // A line like a listing entry: the size ends at a stop computed from its width.
    HDC d = GetDC(w);
    int stops[2] = {8 * tm.tmAveCharWidth + 1, 0};
    SIZE size;
    GetTextExtentPoint(d, "1234", 4, &size);
    stops[1] = 20 * tm.tmAveCharWidth - size.cx;
    DWORD ext = GetTabbedTextExtent(d, "README\t.TXT\t1234", 16, 2, stops);
    ReleaseDC(w, d);
    EXPECT_EQ(LOWORD(ext), 20 * tm.tmAveCharWidth);
    delete w;
}

int CollectFaces(const LOGFONT* lf, const TEXTMETRIC*, int, LPARAM data) {
    reinterpret_cast<std::vector<std::string>*>(data)->push_back(lf->lfFaceName);
    return 1;
}

int StopAtSystem(const LOGFONT* lf, const TEXTMETRIC*, int, LPARAM data) {
    auto* out = reinterpret_cast<LOGFONT*>(data);
    std::string name = lf->lfFaceName;
    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    if (name != "SYSTEM") return 1;
    *out = *lf;
    return 0;
}

TEST(Gdi, FacesAreEnumeratedWithSystemAndFontsTakeTheirCellSize) {
    auto* w = ShowWindowObject(new TCanvas, 400, 200);
    HDC dc = GetDC(w);
    std::vector<std::string> faces;
    EXPECT_EQ(EnumFonts(dc, nullptr, CollectFaces, reinterpret_cast<LPARAM>(&faces)), 1);
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(faces.front(), "System");
    EXPECT_NE(std::find(faces.begin(), faces.end(), "IPAGothic"), faces.end());  // installed by the set-up
    EXPECT_EQ(std::count(faces.begin(), faces.end(), "System"), 1);

    LOGFONT lf;
    EXPECT_EQ(EnumFonts(dc, nullptr, StopAtSystem, reinterpret_cast<LPARAM>(&lf)), 0);
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(lf.lfPitchAndFamily & 0x03, FIXED_PITCH);

    for (auto cell : {std::pair<int, int>{8, 16}, std::pair<int, int>{10, 20}}) {
        lf.lfWidth = cell.first;
        lf.lfHeight = cell.second;
        HFONT f = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        EXPECT_EQ(LOWORD(GetTextExtent(dc, "W", 1)), cell.first) << cell.first << "x" << cell.second;
        EXPECT_EQ(LOWORD(GetTextExtent(dc, "WWWWW", 5)), 5 * cell.first);
        EXPECT_NEAR(tm.tmHeight + tm.tmExternalLeading, cell.second, 1);
        // A double-byte character takes two cells.
        EXPECT_EQ(LOWORD(GetTextExtent(dc, "\x95\x5c", 2)), 2 * cell.first);
        SelectObject(dc, old);
        DeleteObject(f);
    }
    ReleaseDC(w, dc);
    delete w;
}

}  // namespace
