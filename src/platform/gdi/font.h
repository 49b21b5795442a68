#pragma once
// Fonts by face name and cell size, text measurement and the enumeration of
// the installed faces. The face "System" is the default fixed-pitch Japanese
// font; every other installed family is listed under its own name.
#include "platform/win/windef.h"

enum : BYTE { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SHIFTJIS_CHARSET = 128, OEM_CHARSET = 255 };
enum : BYTE {
    DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2,
    FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30,
};
enum : int { FW_NORMAL = 400, FW_BOLD = 700 };
enum : int { RASTER_FONTTYPE = 1, DEVICE_FONTTYPE = 2, TRUETYPE_FONTTYPE = 4 };
constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    int lfHeight = 0;        // > 0: cell height; < 0: character height; 0: default
    int lfWidth = 0;         // average character width; 0: the face's own
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    BYTE tmItalic = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

HFONT CreateFontIndirect(const LOGFONT* lf);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                 BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm);
// Width in the low word, height in the high word.
DWORD GetTextExtent(HDC dc, const char* text, int count);
BOOL GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size);
int GetTextFace(HDC dc, int size, char* face);

// Calls `proc` for each face (face null) or for the fonts of one face, until
// it returns 0; returns the last value `proc` returned.
using FONTENUMPROC = int (*)(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, LPARAM data);
int EnumFonts(HDC dc, const char* face, FONTENUMPROC proc, LPARAM data);
