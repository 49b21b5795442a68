/*
 * Brushes, pens and fonts are TGdiObject values: created ones are allocated with new and freed by
 * DeleteObject, while stock and system-colour brushes live in static arrays marked stock, so
 * DeleteObject refuses them. Handle values of 31 or less are read as small integers, not pointers:
 * BrushColor maps them to a system colour, and SelectObject and DeleteObject reject them.
 * SelectObject copies the object into the context, which draws from that copy.
 */
#include "platform/gdi/brush.h"

#include <cstdint>

#include "platform/gdi/dc_p.h"

QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF fromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Only COLOR_WINDOWTEXT and COLOR_WINDOW have colours of their own; every other index gives light
// grey.
QColor sysColor(int index) {
    switch (index) {
    case COLOR_WINDOWTEXT: return Qt::black;
    case COLOR_WINDOW: return Qt::white;
    default: return QColor(192, 192, 192);
    }
}

namespace {

TGdiObject makeStock(TGdiObject::Kind kind, COLORREF color, bool null = false) {
    TGdiObject o;
    o.kind = kind;
    o.stock = true;
    o.color = color;
    o.null = null;
    return o;
}

// Slots follow the stock constants in brush.h; slots 9 and 15 are placeholders that GetStockObject
// refuses. The font slots get the system logical font on the first call, not in the initializer.
TGdiObject* stockObjects() {
    static TGdiObject objects[17] = {
        makeStock(TGdiObject::Brush, RGB(255, 255, 255)),
        makeStock(TGdiObject::Brush, RGB(192, 192, 192)),
        makeStock(TGdiObject::Brush, RGB(128, 128, 128)),
        makeStock(TGdiObject::Brush, RGB(64, 64, 64)),
        makeStock(TGdiObject::Brush, RGB(0, 0, 0)),
        makeStock(TGdiObject::Brush, 0, true),
        makeStock(TGdiObject::Pen, RGB(255, 255, 255)),
        makeStock(TGdiObject::Pen, RGB(0, 0, 0)),
        makeStock(TGdiObject::Pen, 0, true),
        makeStock(TGdiObject::Brush, 0, true),  // 9: unused
        makeStock(TGdiObject::Font, 0), makeStock(TGdiObject::Font, 0),
        makeStock(TGdiObject::Font, 0), makeStock(TGdiObject::Font, 0),
        makeStock(TGdiObject::Font, 0),
        makeStock(TGdiObject::Brush, 0, true),  // 15: no palette here
        makeStock(TGdiObject::Font, 0),
    };
    static bool fontsSet = false;
    if (!fontsSet) {
        fontsSet = true;
        for (int i : {10, 11, 12, 13, 14, 16}) objects[i].lf = systemLogFont();
    }
    return objects;
}

// Null is caught before this by every caller; as a colour, the value is a system colour index plus
// one, so value 6 means index 5.
bool isSysColorValue(HGDIOBJ o) { return reinterpret_cast<std::uintptr_t>(o) <= 31; }

}  // namespace

HBRUSH CreateSolidBrush(COLORREF color) {
    auto* o = new TGdiObject;
    o->kind = TGdiObject::Brush;
    // The high byte is cleared so only the RGB part is kept.
    o->color = color & 0x00FFFFFF;
    return o;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    auto* o = new TGdiObject;
    o->kind = TGdiObject::Pen;
    o->color = color & 0x00FFFFFF;
    // Widths below 1, including zero and negative ones, become 1.
    o->width = width < 1 ? 1 : width;
    o->null = style == PS_NULL;
    return o;
}

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index > 16 || index == 9 || index == 15) return nullptr;
    return &stockObjects()[index];
}

HBRUSH GetSysColorBrush(int index) {
    static TGdiObject brushes[32];
    if (index < 0 || index >= 32) return nullptr;
    // Rebuilt on each call, so the colour follows sysColor, but the pointer for an index stays the
    // same; it is marked stock, so DeleteObject leaves it alone.
    brushes[index] = makeStock(TGdiObject::Brush, fromQColor(sysColor(index)));
    return &brushes[index];
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!object || isSysColorValue(object) || object->stock) return FALSE;
    delete object;
    return TRUE;
}

COLORREF BrushColor(HBRUSH brush) {
    if (!brush) return 0;
    if (isSysColorValue(brush))
        return fromQColor(sysColor(static_cast<int>(reinterpret_cast<std::uintptr_t>(brush)) - 1));
    return brush->color;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    // Returns the handle selected before, which is a stock object after construction; the kind
    // decides which slot changes, and a font marks the context so its Qt font is rebuilt.
    if (!dc || !object || isSysColorValue(object)) return nullptr;
    HGDIOBJ previous = nullptr;
    switch (object->kind) {
    case TGdiObject::Brush:
        previous = dc->selBrush;
        dc->selBrush = object;
        dc->brush = *object;
        break;
    case TGdiObject::Pen:
        previous = dc->selPen;
        dc->selPen = object;
        dc->pen = *object;
        break;
    case TGdiObject::Font:
        previous = dc->selFont;
        dc->selFont = object;
        dc->font = *object;
        dc->fontDirty = true;
        break;
    }
    return previous;
}
