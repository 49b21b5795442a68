/*
 * The device context wraps a QPainter on a QImage, keeps a count of live contexts per window, and
 * holds copies of the selected objects plus the text state the drawing calls read. Text is
 * converted by dcText, measured by textWidth, placed by alignedOrigin and painted by drawRun. With
 * the System face or a fixed-pitch font, characters sit on a grid of average-width cells, one or
 * two cells each. Each drawing call records what it painted with touch, which adds the viewport
 * origin so `dirty` stays in client pixels.
 */
#include "platform/gdi/dc.h"

#include <QFontMetrics>
#include <cstring>
#include <map>

#include "platform/gdi/dc_p.h"
#include "platform/win/qt_text_p.h"

namespace {
// Entries are erased when their count falls to zero, so ActiveDCs gives 0 for a window with no
// context.
std::map<TWindow*, int>& dcCounts() {
    static std::map<TWindow*, int> m;
    return m;
}
}  // namespace

int ActiveDCs(TWindow* owner) {
    auto it = dcCounts().find(owner);
    return it == dcCounts().end() ? 0 : it->second;
}

// The initial brush, pen and font copies match the stock objects recorded as selected, so the
// first SelectObject returns those stock handles. fontDirty starts true, so the Qt font is built
// on first use.
TDC::TDC(QImage* img, TWindow* o, const QRegion* clip) : image(img), owner(o) {
    if (owner) ++dcCounts()[owner];
    painter.begin(image);
    if (clip) painter.setClipRegion(*clip);
    brush.kind = TGdiObject::Brush;
    brush.color = RGB(255, 255, 255);
    pen.kind = TGdiObject::Pen;
    pen.color = RGB(0, 0, 0);
    font.kind = TGdiObject::Font;
    font.lf = systemLogFont();
    selBrush = GetStockObject(WHITE_BRUSH);
    selPen = GetStockObject(BLACK_PEN);
    selFont = GetStockObject(SYSTEM_FONT);
}

TDC::~TDC() {
    painter.end();
    if (owner) {
        auto it = dcCounts().find(owner);
        if (it != dcCounts().end() && --it->second <= 0) dcCounts().erase(it);
    }
}

// Font, metrics and cell width are rebuilt together, only after SelectObject marks the font dirty;
// metrics and cellWidth call this first, so they never read stale or null metrics.
const QFont& TDC::qfont() {
    if (fontDirty) {
        qfont_ = qtFontFor(font.lf);
        metrics_.reset(new QFontMetrics(qfont_));
        cellWidth_ = averageCharWidth(*metrics_);
        fontDirty = false;
    }
    return qfont_;
}

const QFontMetrics& TDC::metrics() {
    qfont();
    return *metrics_;
}

int TDC::cellWidth() {
    qfont();
    return cellWidth_;
}

QString dcText(const char* text, int count) {
    if (!text) return QString();
    // A negative count takes the whole NUL-terminated string; otherwise strnlen stops at an
    // earlier NUL, so a count of 10 on "ab" gives "ab".
    std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    return toQt(std::string(text, strnlen(text, n)));
}

namespace {

// Sets one of a context's colours, kept without the high byte; the old one back.
COLORREF replaceColor(HDC dc, COLORREF TDC::*color, COLORREF c) {
    if (!dc) return 0;
    const COLORREF old = dc->*color;
    dc->*color = c & 0x00FFFFFF;
    return old;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF c) { return replaceColor(dc, &TDC::textColor, c); }
COLORREF GetTextColor(HDC dc) { return dc ? dc->textColor : 0; }

COLORREF SetBkColor(HDC dc, COLORREF c) { return replaceColor(dc, &TDC::bkColor, c); }
COLORREF GetBkColor(HDC dc) { return dc ? dc->bkColor : 0; }

int SetBkMode(HDC dc, int mode) {
    // Any other mode is refused: 0 is returned and the mode is left as it was.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}
int GetBkMode(HDC dc) { return dc ? dc->bkMode : 0; }

UINT SetTextAlign(HDC dc, UINT align) {
    if (!dc) return 0;
    UINT old = dc->align;
    dc->align = align;
    return old;
}
UINT GetTextAlign(HDC dc) { return dc ? dc->align : 0; }

DWORD SetViewportOrg(HDC dc, int x, int y) {
    if (!dc) return 0;
    // The old origin comes back with x in the low word and y in the high word, each cut to 16
    // bits.
    DWORD old = static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->origin.x()), static_cast<WORD>(dc->origin.y())));
    dc->origin = QPoint(x, y);
    // Resetting first makes the new origin replace the old one rather than add to it; GetPixel
    // adds the origin to map back to image pixels.
    dc->painter.resetTransform();
    dc->painter.translate(x, y);
    return old;
}

namespace {

// Places a run of text of the given width by the alignment: the left edge
// and the top of its cell.
QPoint alignedOrigin(HDC dc, int x, int y, int width, const QFontMetrics& fm) {
    // TA_CENTER (6) contains the TA_RIGHT bit (2), so comparing the masked value against TA_CENTER
    // first tells centre from right; TA_BASELINE (24) contains TA_BOTTOM (8) the same way.
    UINT h = dc->align & TA_CENTER;
    if (h == TA_CENTER) x -= width / 2;
    else if (h == TA_RIGHT) x -= width;
    UINT v = dc->align & TA_BASELINE;
    if (v == TA_BASELINE) y -= fm.ascent();
    else if (v == TA_BOTTOM) y -= fm.height();
    return QPoint(x, y);
}

bool onGrid(HDC dc) {
    const char* face = dc->font.lf.lfFaceName;
    bool system = face[0] == '\0' || QString::fromLatin1(face).compare(QLatin1String("System"), Qt::CaseInsensitive) == 0;
    // The low two bits of lfPitchAndFamily hold the pitch.
    return system || (dc->font.lf.lfPitchAndFamily & 0x03) == FIXED_PITCH;
}

// Each character with the number of cells it takes.
template <class F>
void forEachCell(const QString& s, F f) {
    for (int i = 0; i < s.size(); ++i) {
        // A surrogate pair is taken as one character. Cells are the byte length of its fromQt
        // form, held to 1 or 2, and ASCII is always 1, so a double-byte character takes 2.
        int len = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        QString ch = s.mid(i, len);
        int cells = ch.size() == 1 && ch[0].unicode() < 0x80 ? 1 : static_cast<int>(fromQt(ch).size());
        f(ch, cells < 1 ? 1 : (cells > 2 ? 2 : cells));
        i += len - 1;
    }
}

void drawRun(HDC dc, const QPoint& topLeft, const QString& s, const QFontMetrics& fm) {
    dc->painter.setFont(dc->qfont());
    dc->painter.setPen(toQColor(dc->textColor));
    int baseline = topLeft.y() + fm.ascent();
    // Off the grid, the whole string goes out in one call with the font's own advances.
    if (!onGrid(dc)) {
        dc->painter.drawText(QPoint(topLeft.x(), baseline), s);
        return;
    }
    const int cw = dc->cellWidth();
    int x = topLeft.x();
    // Runs of single-cell characters go out in one call when the font's own
    // advances already match the grid; anything else character by character.
    QString run;
    int runX = x;
    auto flush = [&] {
        if (run.isEmpty()) return;
        // For example, 5 characters with a cell width of 8 go out together only if their advance
        // is exactly 40.
        if (fm.horizontalAdvance(run) == static_cast<int>(run.size()) * cw) {
            dc->painter.drawText(QPoint(runX, baseline), run);
        } else {
            int cx = runX;
            for (QChar c : run) {
                dc->painter.drawText(QPoint(cx, baseline), QString(c));
                cx += cw;
            }
        }
        run.clear();
    };
    forEachCell(s, [&](const QString& ch, int cells) {
        if (cells == 1 && ch.size() == 1) {
            if (run.isEmpty()) runX = x;
            run += ch;
        } else {
            // A wide character is drawn alone at its cell position, after the pending run is
            // flushed, so the order on screen is kept.
            flush();
            dc->painter.drawText(QPoint(x, baseline), ch);
        }
        x += cells * cw;
    });
    flush();
}


// Lays out tabbed text: the runs between tabs with their x offsets from the
// start; returns the total width.
int layoutTabbed(HDC dc, const QString& s, int startX, int tabCount, const int* stops, int tabOrigin,
                 const QFontMetrics& fm, std::vector<std::pair<int, QString>>* runs) {
    // The default tab width is 8 cells. A single stop becomes the repeat width instead, and `fm`
    // is unused.
    int defWidth = 8 * dc->cellWidth();
    (void)fm;
    if (tabCount == 1 && stops) {
        defWidth = stops[0];
        tabCount = 0;
    }
    if (!stops) tabCount = 0;
    int pos = startX;
    const QStringList parts = s.split(QLatin1Char('\t'));
    for (int i = 0; i < parts.size(); ++i) {
        if (runs) runs->emplace_back(pos - startX, parts[i]);
        pos += textWidth(dc, parts[i]);
        if (i + 1 == parts.size()) break;
        // Stops are measured from tabOrigin. With origin 0, default width 64 and position 70, next
        // is (70/64+1)*64 = 128. A default width of 0 or less makes next equal rel, so the tab
        // adds nothing.
        int rel = pos - tabOrigin;
        int next = -1;
        for (int k = 0; k < tabCount; ++k)
            if (stops[k] > rel) {
                next = stops[k];
                break;
            }
        if (next < 0) next = defWidth > 0 ? (rel / defWidth + 1) * defWidth : rel;
        pos = tabOrigin + next;
    }
    // The width, like the run offsets, is relative to startX.
    return pos - startX;
}

}  // namespace

int averageCharWidth(const QFontMetrics& fm) {
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Adding 26, half of the 52 letters, rounds the average to the nearest pixel.
    return (fm.horizontalAdvance(letters) + 26) / 52;
}

int textWidth(HDC dc, const QString& s) {
    if (!onGrid(dc)) return dc->metrics().horizontalAdvance(s);
    int cells = 0;
    forEachCell(s, [&](const QString&, int n) { cells += n; });
    return cells * dc->cellWidth();
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int count) {
    if (!dc || !text) return FALSE;
    QString s = dcText(text, count);
    const QFontMetrics& fm = dc->metrics();
    int width = textWidth(dc, s);
    QPoint at = alignedOrigin(dc, x, y, width, fm);
    QRect cell(at, QSize(width, fm.height()));
    // In OPAQUE mode, the whole text cell (width by font height) is filled with the background
    // colour before the text is drawn.
    if (dc->bkMode == OPAQUE) dc->painter.fillRect(cell, toQColor(dc->bkColor));
    drawRun(dc, at, s, fm);
    dc->touch(cell);
    return TRUE;
}

DWORD TabbedTextOut(HDC dc, int x, int y, const char* text, int count, int tabCount,
                    const int* tabStops, int tabOrigin) {
    if (!dc || !text) return 0;
    QString s = dcText(text, count);
    const QFontMetrics& fm = dc->metrics();
    std::vector<std::pair<int, QString>> runs;
    int width = layoutTabbed(dc, s, x, tabCount, tabStops, tabOrigin, fm, &runs);
    QPoint at = alignedOrigin(dc, x, y, width, fm);
    QRect cell(at, QSize(width, fm.height()));
    if (dc->bkMode == OPAQUE) dc->painter.fillRect(cell, toQColor(dc->bkColor));
    for (auto& r : runs) drawRun(dc, QPoint(at.x() + r.first, at.y()), r.second, fm);
    dc->touch(cell);
    // Width goes in the low word and height in the high word, each cut to 16 bits.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(fm.height())));
}

DWORD GetTabbedTextExtent(HDC dc, const char* text, int count, int tabCount, const int* tabStops) {
    if (!dc || !text) return 0;
    const QFontMetrics& fm = dc->metrics();
    // Position and origin are both 0 and no runs are collected, so only the width is computed.
    int width = layoutTabbed(dc, dcText(text, count), 0, tabCount, tabStops, 0, fm, nullptr);
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(fm.height())));
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    // An empty or inverted rectangle draws nothing and returns FALSE.
    if (!dc || right <= left || bottom <= top) return FALSE;
    QRect r(left, top, right - left, bottom - top);
    if (!dc->brush.null) dc->painter.fillRect(r, toQColor(dc->brush.color));
    if (!dc->pen.null) {
        QColor c = toQColor(dc->pen.color);
        int w = dc->pen.width;
        // The outline is four bands of pen width lying inside the rectangle, so nothing is drawn
        // at or beyond right and bottom.
        dc->painter.fillRect(QRect(left, top, r.width(), w), c);
        dc->painter.fillRect(QRect(left, bottom - w, r.width(), w), c);
        dc->painter.fillRect(QRect(left, top, w, r.height()), c);
        dc->painter.fillRect(QRect(right - w, top, w, r.height()), c);
    }
    dc->touch(r);
    return TRUE;
}

int FillRect(HDC dc, const RECT* rc, HBRUSH brush) {
    if (!dc || !rc || !brush) return 0;
    // System-colour values are not pointers, so only real handles are checked for null; a null
    // brush counts as success without painting.
    if (reinterpret_cast<std::uintptr_t>(brush) > 31 && brush->null) return 1;
    QRect r(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
    if (r.isEmpty()) return 1;
    dc->painter.fillRect(r, toQColor(BrushColor(brush)));
    dc->touch(r);
    return 1;
}

BOOL MoveTo(HDC dc, int x, int y) {
    if (!dc) return FALSE;
    dc->current = QPoint(x, y);
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    if (!dc) return FALSE;
    QPoint to(x, y);
    // The current point moves even with a null pen. The touched area is the line's bounds grown by
    // one pixel on each side.
    if (!dc->pen.null) {
        QPen p(toQColor(dc->pen.color));
        p.setWidth(dc->pen.width);
        dc->painter.setPen(p);
        dc->painter.drawLine(dc->current, to);
        dc->touch(QRect(dc->current, to).normalized().adjusted(-1, -1, 1, 1));
    }
    dc->current = to;
    return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    // 0xFFFFFFFF means no image or a point outside it; the origin is added to map the logical
    // point to an image pixel.
    if (!dc || !dc->image) return 0xFFFFFFFF;
    QPoint p = QPoint(x, y) + dc->origin;
    if (!dc->image->rect().contains(p)) return 0xFFFFFFFF;
    return fromQColor(QColor(dc->image->pixel(p)));
}
