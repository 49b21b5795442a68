#include "viewer/viewer_icon.h"

#include <vector>

#include "platform/owl/owl.h"
#include "resources/icon_pixels.h"

namespace {

// 32 x 32: a black page of white text lines, as a viewer shows a file.
std::vector<DWORD> viewerIcon() {
    TIconPixels icon;
    icon.Fill(4, 1, 28, 31, RGB(128, 128, 128));  // the sheet's edge
    icon.Fill(5, 2, 27, 30, RGB(0, 0, 0));
    const int lengths[] = {18, 14, 20, 9, 16, 19, 12};
    for (int i = 0; i < 7; ++i) icon.Fill(7, 5 + i * 3, 7 + lengths[i], 6 + i * 3, RGB(255, 255, 255));
    return icon.pixels;
}

}  // namespace

void RegisterViewerIcon() {
    static bool registered = false;
    if (registered) return;
    RegisterIcon("ICON_2", TIconPixels::Size, TIconPixels::Size, viewerIcon());
    registered = true;
}
