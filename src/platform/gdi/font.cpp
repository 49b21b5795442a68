#include "platform/gdi/font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <cstring>
#include <map>

#include "platform/gdi/dc_p.h"
#include "platform/win/qt_text_p.h"
#include "platform/text/sjis.h"

namespace {

// The installed family the face "System" stands for.
QString systemFamily() {
    static QString family;
    if (family.isEmpty()) {
        const QStringList all = QFontDatabase::families();
        for (const char* name : {"IPAGothic", "IPAexGothic", "VL Gothic", "Noto Sans Mono CJK JP"})
            if (all.contains(QString::fromLatin1(name))) {
                family = QString::fromLatin1(name);
                break;
            }
        if (family.isEmpty()) family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }
    return family;
}

int averageWidth(const QFontMetrics& fm) {
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return (fm.horizontalAdvance(letters) + 26) / 52;
}

void setFace(LOGFONT& lf, const std::string& face) {
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    copyOut(face, lf.lfFaceName, LF_FACESIZE);
}

}  // namespace

LOGFONT systemLogFont() {
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfWidth = 8;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    setFace(lf, "System");
    return lf;
}

static QFont makeQtFont(const LOGFONT& lf);

// Fonts are asked for with every device context: keep each one made.
QFont qtFontFor(const LOGFONT& lf) {
    static std::map<std::string, QFont> made;
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    QFont f = makeQtFont(lf);
    if (made.size() < 256) made.emplace(key, f);
    return f;
}

static QFont makeQtFont(const LOGFONT& lf) {
    bool system = sjis::equalsNoCase(lf.lfFaceName, "System") || lf.lfFaceName[0] == '\0';
    QFont f(system ? systemFamily() : toQt(lf.lfFaceName));
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setHintingPreference(QFont::PreferFullHinting);
    if (system) f.setFixedPitch(true);
    f.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    int h = lf.lfHeight;
    if (h == 0) h = 16;
    if (h < 0) {
        f.setPixelSize(-h);
    } else {
        f.setPixelSize(h);
        int measured = QFontMetrics(f).height();
        if (measured > 0 && measured != h) f.setPixelSize(std::max(1, h * h / measured));
    }
    if (lf.lfWidth > 0) {
        int natural = averageWidth(QFontMetrics(f));
        if (natural > 0 && natural != lf.lfWidth) {
            int base = (lf.lfWidth * 100 + natural / 2) / natural;
            int best = base;
            for (int s = base - 4; s <= base + 4; ++s) {
                if (s < 1) continue;
                f.setStretch(s);
                if (averageWidth(QFontMetrics(f)) == lf.lfWidth) {
                    best = s;
                    break;
                }
            }
            f.setStretch(std::min(4000, std::max(1, best)));
        }
    }
    return f;
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    auto* o = new TGdiObject;
    o->kind = TGdiObject::Font;
    o->lf = *lf;
    return o;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                 BYTE quality, BYTE pitchAndFamily, const char* face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight ? weight : FW_NORMAL;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    setFace(lf, face ? face : "");
    return CreateFontIndirect(&lf);
}

static TEXTMETRIC metricsOf(const QFont& f, const LOGFONT& lf) {
    QFontMetrics fm(f);
    TEXTMETRIC tm;
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = fm.height();
    int em = f.pixelSize() > 0 ? f.pixelSize() : tm.tmHeight;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - em);
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = averageWidth(fm);
    tm.tmMaxCharWidth = fm.maxWidth();
    tm.tmWeight = lf.lfWeight;
    tm.tmItalic = lf.lfItalic;
    tm.tmCharSet = lf.lfCharSet;
    tm.tmPitchAndFamily = lf.lfPitchAndFamily;
    return tm;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
    if (!dc || !tm) return FALSE;
    *tm = metricsOf(dc->qfont(), dc->font.lf);
    return TRUE;
}

DWORD GetTextExtent(HDC dc, const char* text, int count) {
    SIZE s;
    if (!GetTextExtentPoint(dc, text, count, &s)) return 0;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)));
}

BOOL GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size) {
    if (!dc || !text || !size) return FALSE;
    QFontMetrics fm(dc->qfont());
    size->cx = textWidth(dc, dcText(text, count));
    size->cy = fm.height();
    return TRUE;
}

int GetTextFace(HDC dc, int size, char* face) {
    if (!dc) return 0;
    return copyOut(dc->font.lf.lfFaceName, face, size);
}

int EnumFonts(HDC dc, const char* face, FONTENUMPROC proc, LPARAM data) {
    if (!proc) return 0;
    struct Face {
        std::string name;
        QString family;
        bool system;
    };
    std::vector<Face> faces;
    faces.push_back({"System", systemFamily(), true});
    for (const QString& fam : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(fam)) continue;
        faces.push_back({fromQt(fam), fam, false});
    }
    int result = 1;
    for (const Face& f : faces) {
        if (face && !sjis::equalsNoCase(face, f.name)) continue;
        LOGFONT lf;
        if (f.system) {
            lf = systemLogFont();
        } else {
            lf.lfHeight = 16;
            lf.lfWidth = 0;
            bool jp = QFontDatabase::writingSystems(f.family).contains(QFontDatabase::Japanese);
            lf.lfCharSet = jp ? SHIFTJIS_CHARSET : ANSI_CHARSET;
            lf.lfPitchAndFamily = QFontDatabase::isFixedPitch(f.family) ? (FIXED_PITCH | FF_MODERN)
                                                                        : (VARIABLE_PITCH | FF_SWISS);
            setFace(lf, f.name);
        }
        TEXTMETRIC tm = metricsOf(qtFontFor(lf), lf);
        result = proc(&lf, &tm, f.system ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE, data);
        if (result == 0) break;
    }
    (void)dc;
    return result;
}
