// A window's pixels, and the frame's MDI children.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/gdi/dc_p.h"
#include "platform/owl/framework_p.h"
#include "platform/owl/mdi_frame.h"
#include "platform/owl/testing/driver.h"

namespace owltest {

// pixels_ is stored row by row, so (3, 2) in a 10-wide image is index 23; outside the image
// 0xFFFFFFFF comes back instead of a read past the vector.
COLORREF Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0xFFFFFFFF;
    return pixels_[static_cast<std::size_t>(y) * w_ + x];
}

int Image::Count(const RECT& r, COLORREF c) const {
    int n = 0;
    // The rectangle is clipped to the image, and right and bottom are exclusive: {0,0,2,2} counts
    // four pixels.
    for (int y = std::max(0, r.top); y < std::min(h_, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(w_, r.right); ++x)
            if (Pixel(x, y) == c) ++n;
    return n;
}

bool Image::Save(const std::string& path) const {
    QImage img(w_, h_, QImage::Format_RGB32);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) img.setPixelColor(x, y, toQColor(Pixel(x, y)));
    return img.save(QString::fromStdString(path));
}

Image Grab(HWND w) {
    Image out;
    QImage img;
    // A framework window with a client area is read from its backing image, painted first only
    // when dispatch is allowed; another live window is grabbed from its widget. Otherwise img
    // stays null and the Image is 0x0.
    if (TWindow* win = asWindow(w); win && win->Private()->client) {
        win->Private()->ensureBacking();
        if (TFramework::CanDispatch()) win->Private()->paintPending();
        img = win->Private()->backing;
    } else if (TFramework::Alive(w) && widgetOf(w)) {
        img = widgetOf(w)->grab().toImage();
    }
    out.w_ = img.width();
    out.h_ = img.height();
    out.pixels_.resize(static_cast<std::size_t>(out.w_) * out.h_);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x)
            out.pixels_[static_cast<std::size_t>(y) * out.w_ + x] = fromQColor(QColor(img.pixel(x, y)));
    return out;
}

std::vector<HWND> MdiChildren(HWND frame) {
    std::vector<HWND> out;
    auto* f = TFramework::Alive(frame) ? dynamic_cast<TMDIFrame*>(frame) : nullptr;
    if (!f || !f->ClientWnd || !mdiAreaOf(f->ClientWnd)) return out;
    // Sub-windows with no framework object, or whose object is being destroyed, are left out; a
    // handle that is not a live MDI frame gives an empty list.
    for (QMdiSubWindow* sub : mdiAreaOf(f->ClientWnd)->subWindowList(QMdiArea::CreationOrder))
        if (TWindowsObject* o = TFramework::ObjectOf(sub))
            if (!TFramework::Destroying(o)) out.push_back(o);
    return out;
}

HWND ActiveMdiChild(HWND frame) {
    auto* f = TFramework::Alive(frame) ? dynamic_cast<TMDIFrame*>(frame) : nullptr;
    return f && f->ClientWnd ? f->ClientWnd->ActiveChild() : nullptr;
}

}  // namespace owltest
