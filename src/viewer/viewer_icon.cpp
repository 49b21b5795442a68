#include "viewer/viewer_icon.h"

#include <vector>

#include "platform/owl/owl.h"

namespace {

// 32 x 32: a black page of white text lines, as a viewer shows a file.
std::vector<DWORD> viewerIcon() {
    constexpr int size = 32;
    const DWORD transparent = 0xFF000000u;
    std::vector<DWORD> px(size * size, transparent);
    auto fill = [&](int x0, int y0, int x1, int y1, COLORREF c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) px[y * size + x] = c;
    };
    fill(4, 1, 28, 31, RGB(128, 128, 128));  // the sheet's edge
    fill(5, 2, 27, 30, RGB(0, 0, 0));
    const int lengths[] = {18, 14, 20, 9, 16, 19, 12};
    for (int i = 0; i < 7; ++i) fill(7, 5 + i * 3, 7 + lengths[i], 6 + i * 3, RGB(255, 255, 255));
    return px;
}

}  // namespace

void RegisterViewerIcon() {
    static bool registered = false;
    if (registered) return;
    RegisterIcon("ICON_2", 32, 32, viewerIcon());
    registered = true;
}
