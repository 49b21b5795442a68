#include "platform/owl/resources.h"

#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <map>
#include <memory>

#include "platform/gdi/dc_p.h"
#include "platform/owl/framework_p.h"

struct TIcon {
    std::string name;
    QImage image;
};

namespace {
std::map<std::string, TDialogTemplate>& dialogs() {
    static std::map<std::string, TDialogTemplate> m;
    return m;
}
std::map<std::string, TMenuTemplate>& menus() {
    static std::map<std::string, TMenuTemplate> m;
    return m;
}
std::map<std::string, std::unique_ptr<TIcon>>& icons() {
    static std::map<std::string, std::unique_ptr<TIcon>> m;
    return m;
}
}  // namespace

void RegisterDialogTemplate(const TResId& id, const TDialogTemplate& t) { dialogs()[id.Key()] = t; }

const TDialogTemplate* FindDialogTemplate(const TResId& id) {
    auto it = dialogs().find(id.Key());
    return it == dialogs().end() ? nullptr : &it->second;
}

void RegisterMenuTemplate(const TResId& id, const TMenuTemplate& t) { menus()[id.Key()] = t; }

const TMenuTemplate* FindMenuTemplate(const TResId& id) {
    auto it = menus().find(id.Key());
    return it == menus().end() ? nullptr : &it->second;
}

void RegisterIcon(const TResId& id, int width, int height, const std::vector<DWORD>& pixels) {
    auto& slot = icons()[id.Key()];
    if (!slot) slot.reset(new TIcon);
    slot->name = id.Key();
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * width + x;
            DWORD p = i < pixels.size() ? pixels[i] : 0xFF000000u;
            img.setPixel(x, y, (p & 0xFF000000u) ? 0u : (0xFF000000u | (GetRValue(p) << 16) | (GetGValue(p) << 8) | GetBValue(p)));
        }
    slot->image = img;
}

bool SaveIconImage(const char* name, int size, const char* hostPath) {
    auto found = name ? icons().find(name) : icons().end();
    if (found == icons().end() || !found->second || found->second->image.isNull() || size <= 0) return false;
    const QImage& image = found->second->image;
    const bool whole = size % image.width() == 0 && size % image.height() == 0;
    return image.scaled(size, size, Qt::IgnoreAspectRatio, whole ? Qt::FastTransformation : Qt::SmoothTransformation)
        .save(QString::fromUtf8(hostPath), "PNG");
}

// A class names its icon even when no image was registered for it (the
// window then shows the platform's default icon).
HICON LoadIcon(HINSTANCE, const char* name) {
    if (!name) return nullptr;
    auto& slot = icons()[name];
    if (!slot) {
        slot.reset(new TIcon);
        slot->name = name;
    }
    return slot.get();
}

const char* IconName(HICON icon) { return icon ? icon->name.c_str() : ""; }

QIcon IconPixmap(HICON icon) {
    if (!icon || icon->image.isNull()) return QIcon();
    return QIcon(QPixmap::fromImage(icon->image));
}

DWORD GetDialogBaseUnits() {
    QFontMetrics fm(qtFontFor(systemLogFont()));
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int baseX = (fm.horizontalAdvance(letters) + 26) / 52;
    int baseY = fm.height();
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(baseX), static_cast<WORD>(baseY)));
}
