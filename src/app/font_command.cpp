#include "app/font_command.h"

#include "app/font_list_dialog.h"
#include "listing/display_font.h"
#include "listing/file_window.h"

void FontCommand(TFileWindow& window) {
    if (TApplication::Instance()->ExecDialog(new TFontListDialog(&window, "DIALOG_2")) != IDOK) return;
    // A face the enumeration no longer offers leaves displayFont as it was;
    // it is measured again all the same, since the cell size was re-read.
    displayFont = CreateDisplayFont(&window);
    MeasureDisplayFont(&window);
    // Other windows take the new cell size when they next paint; their
    // layout waits for their own next Layout.
    window.Scroller->SetUnits(charWidth * window.colWidth, lineHeight);
    window.Refresh(TRUE);
    window.Layout();
    window.Scroller->ScrollTo(0, 0);
}
