#include "resources/frame_resources.h"

#include <vector>

#include "listing/file_window.h"
#include "platform/owl/owl.h"

namespace {

TMenuTemplate commandsMenu() {
    TMenuTemplate m;
    m.items = {
        {"&MDI", 0,
         {
             {"N&ew", CM_CREATECHILD, {}},
             {"&Cascade", CM_CASCADECHILDREN, {}},
             {"&Tile", CM_TILECHILDREN, {}},
             {"Arrange &Icons", CM_ARRANGEICONS, {}},
             {"C&lose All", CM_CLOSECHILDREN, {}},
         }},
        {"&File", 0,
         {
             {"&Delete", CM_DELETE, {}},
             {"&Copy", CM_COPY, {}},
             {"&Move", CM_MOVE, {}},
             {"&Rename", CM_RENAME, {}},
             {"&Attr", CM_ATTR, {}},
             {"&Time", CM_TIME, {}},
             {"&Pack", CM_PACK, {}},
             {"&Unpack", CM_UNPACK, {}},
         }},
        {"&Option", 0,
         {
             {"&LogDisk", CM_LOGDISK, {}},
             {"&View", CM_VIEW, {}},
             {"&Tree", CM_TREE, {}},
             {"&Run", CM_RUN, {}},
             {"&MakeDir", CM_MAKEDIR, {}},
             {"&Font", CM_FONT, {}},
         }},
    };
    return m;
}

// The program icon, 32 x 32: a black tile showing a short listing, one
// line under a cyan cursor bar, one in yellow and one in green, as a file
// window shows them.
std::vector<DWORD> programIcon() {
    constexpr int size = 32;
    const DWORD transparent = 0xFF000000u;
    std::vector<DWORD> px(size * size, transparent);
    auto fill = [&](int x0, int y0, int x1, int y1, COLORREF c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) px[y * size + x] = c;
    };
    fill(1, 1, 31, 31, RGB(128, 128, 128));  // frame
    fill(2, 2, 30, 30, RGB(0, 0, 0));        // the black client area
    fill(4, 5, 28, 10, RGB(0, 255, 255));    // the cursor bar
    fill(6, 7, 20, 8, RGB(0, 0, 0));         // its black text
    fill(6, 14, 22, 16, RGB(255, 255, 0));   // an archived file
    fill(6, 20, 18, 22, RGB(0, 255, 0));     // a read-only one
    fill(6, 26, 24, 28, RGB(255, 255, 255)); // a plain one
    fill(3, 14, 5, 16, RGB(255, 255, 255));  // its mark
    return px;
}

}  // namespace

void RegisterFrameResources() {
    RegisterMenuTemplate("COMMANDS", commandsMenu());
    RegisterIcon("ICON_1", 32, 32, programIcon());
}
