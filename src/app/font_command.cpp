// The Font command: a face from the FONT LIST dialog becomes the display
// font of the whole program until the end of the run (the FONT setting is
// left alone), and the window that ran it reads its directory again (marks
// go, new files appear) and lays itself out again at once.
#include "listing/display_font.h"
#include "app/font_list_dialog.h"
#include "listing/file_window.h"

void TFileWindow::FontCommand(TMessage&) {
    if (TApplication::Instance()->ExecDialog(new TFontListDialog(this, "DIALOG_2")) != IDOK) return;
    // A face the enumeration no longer offers leaves displayFont as it was;
    // it is measured again all the same, since the cell size was re-read.
    displayFont = CreateDisplayFont(this);
    MeasureDisplayFont(this);
    // Other windows take the new cell size when they next paint; their
    // layout waits for their own next Layout.
    Scroller->SetUnits(charWidth * colWidth, lineHeight);
    Refresh(TRUE);
    Layout();
    Scroller->ScrollTo(0, 0);
}
