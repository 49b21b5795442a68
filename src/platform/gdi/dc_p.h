#pragma once
// Device context internals (Qt). Not for program code.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <string>

#include "platform/gdi/dc.h"

class TWindow;

struct TGdiObject {
    enum Kind { Brush, Pen, Font } kind = Brush;
    bool stock = false;
    bool null = false;       // NULL_BRUSH / NULL_PEN
    COLORREF color = 0;
    int width = 1;
    LOGFONT lf;
};

class TDC {
public:
    TDC(QImage* image, TWindow* owner, const QRegion* clip);
    ~TDC();

    QImage* image;
    TWindow* owner;
    QPainter painter;
    TGdiObject brush, pen, font;  // copies of the selected objects
    HGDIOBJ selBrush = nullptr, selPen = nullptr, selFont = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT align = TA_LEFT | TA_TOP;
    QPoint origin;
    QPoint current;
    QRect dirty;                 // what was drawn, in client pixels

    const QFont& qfont();
    const QFontMetrics& metrics();  // of the selected font
    int cellWidth();                // its average character width
    void touch(const QRect& r) { dirty |= r.translated(origin); }

    bool fontDirty = true;
    QFont qfont_;
    std::unique_ptr<QFontMetrics> metrics_;
    int cellWidth_ = 0;
};

// The Qt font for a logical font (face "System" resolved, cell size applied).
QFont qtFontFor(const LOGFONT& lf);
LOGFONT systemLogFont();
int ActiveDCs(TWindow* owner);
QString dcText(const char* text, int count);
// Text width in the selected font. A fixed-pitch font lays text out on its
// cell grid: one cell per single-byte character, two per double-byte one.
int textWidth(HDC dc, const QString& s);
int averageCharWidth(const QFontMetrics& fm);
QColor toQColor(COLORREF c);
COLORREF fromQColor(const QColor& c);
// The colour of a system colour index (COLOR_WINDOW ...).
QColor sysColor(int index);
