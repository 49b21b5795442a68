#include "listing/display_font.h"

#include "settings/settings.h"
#include "listing/file_window.h"
#include "platform/profile/profile.h"
#include "platform/text/sjis.h"

HFONT displayFont = nullptr;
std::int16_t charWidth = 0;
std::int16_t lineHeight = 0;

namespace {

// The font MATCHFONT made; what CreateDisplayFont hands on.
HFONT candidate = nullptr;

// Face names compared without regard to the case of ASCII letters; a
// double-byte character is compared as it is.
bool sameFace(const char* a, const char* b) {
    while (*a && *b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (sjis::isLeadByte(x) && a[1]) {
            if (x != y || a[1] != b[1]) return false;
            a += 2;
            b += 2;
            continue;
        }
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 0x20);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 0x20);
        if (x != y) return false;
        ++a;
        ++b;
    }
    return *a == *b;
}

}  // namespace

int MATCHFONT(const LOGFONT* lf, const TEXTMETRIC*, int, LPARAM window) {
    auto* w = reinterpret_cast<TFileWindow*>(window);
    if (!sameFace(lf->lfFaceName, w->workText)) return 1;
    LOGFONT wanted = *lf;
    wanted.lfHeight = lineHeight;
    wanted.lfWidth = charWidth;
    candidate = CreateFontIndirect(&wanted);
    return 0;
}

HFONT CreateDisplayFont(TFileWindow* window) {
    HWND focus = GetFocus();
    HWND on = focus ? focus : window;
    HDC dc = GetDC(on);
    charWidth = static_cast<std::int16_t>(GetPrivateProfileInt("RUKAN", "XSIZE", 8, SettingsFile));
    lineHeight = static_cast<std::int16_t>(GetPrivateProfileInt("RUKAN", "YSIZE", 16, SettingsFile));
    candidate = displayFont;
    EnumFonts(dc, nullptr, MATCHFONT, reinterpret_cast<LPARAM>(window));
    ReleaseDC(on, dc);
    if (candidate != displayFont) {
        // The windows use only displayFont, so the one it replaces can go.
        HFONT old = displayFont;
        displayFont = candidate;
        if (old) DeleteObject(old);
    }
    return displayFont;
}

void MeasureDisplayFont(TFileWindow* window) {
    HDC dc = GetDC(window);
    if (displayFont) SelectObject(dc, displayFont);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    lineHeight = static_cast<std::int16_t>(tm.tmHeight + tm.tmExternalLeading);
    charWidth = static_cast<std::int16_t>(LOWORD(GetTextExtent(dc, "W", 1)));
    ReleaseDC(window, dc);
}
