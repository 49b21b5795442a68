#include "resources/frame_resources.h"

#include <vector>

#include "platform/owl/owl.h"
#include "resources/command_ids.h"
#include "resources/icon_pixels.h"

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
    TIconPixels icon;
    icon.Fill(1, 1, 31, 31, RGB(128, 128, 128));  // frame
    icon.Fill(2, 2, 30, 30, RGB(0, 0, 0));        // the black client area
    icon.Fill(4, 5, 28, 10, RGB(0, 255, 255));    // the cursor bar
    icon.Fill(6, 7, 20, 8, RGB(0, 0, 0));         // its black text
    icon.Fill(6, 14, 22, 16, RGB(255, 255, 0));   // an archived file
    icon.Fill(6, 20, 18, 22, RGB(0, 255, 0));     // a read-only one
    icon.Fill(6, 26, 24, 28, RGB(255, 255, 255)); // a plain one
    icon.Fill(3, 14, 5, 16, RGB(255, 255, 255));  // its mark
    return icon.pixels;
}

}  // namespace

void RegisterFrameResources() {
    RegisterMenuTemplate("COMMANDS", commandsMenu());
    RegisterIcon("ICON_1", TIconPixels::Size, TIconPixels::Size, programIcon());
}
