/*
 * Shows the Settings record in three text edits, a width edit and two radio pairs, reloading it
 * with readSettings each time the dialog opens. OK writes the controls back into Settings and
 * closes. The pager width passes through text: it is formatted with %d on open, then parsed with
 * atol on OK and cast to 16 bits.
 */
#include "dialogs/settings_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "settings/settings.h"
#include "resources/option_dialogs.h"

DEFINE_RESPONSE_TABLE(TSettingsDialog, TCenteredDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
END_RESPONSE_TABLE;

TSettingsDialog::TSettingsDialog(TWindowsObject* parent, const TResId& resource)
    : TCenteredDialog(parent, resource) {
    RegisterOptionDialogTemplates();
    nameAndSize = new TRadioButton(this, 101);
    withDate = new TRadioButton(this, 102);
    editor = new TEdit(this, 103, sizeof Settings.editor);
    viewer = new TEdit(this, 104, sizeof Settings.viewer);
    tab4 = new TRadioButton(this, 105);
    tab8 = new TRadioButton(this, 106);
    pagerWidth = new TEdit(this, 107, 3);
    fontName = new TEdit(this, 108, sizeof Settings.fontName);
}

void TSettingsDialog::WMInitDialog(TMessage& msg) {
    TCenteredDialog::WMInitDialog(msg);
    readSettings();
    editor->SetText(Settings.editor);
    viewer->SetText(Settings.viewer);
    fontName->SetText(Settings.fontName);
    char width[8];
    std::snprintf(width, sizeof width, "%d", Settings.pagerWidth);
    pagerWidth->SetText(width);
    (Settings.outMode == 1 ? nameAndSize : withDate)->Check();
    (Settings.tabWidth == 4 ? tab4 : tab8)->Check();
}

void TSettingsDialog::Ok(TMessage& msg) {
    GetWindowText(editor, Settings.editor, sizeof Settings.editor);
    GetWindowText(viewer, Settings.viewer, sizeof Settings.viewer);
    GetWindowText(fontName, Settings.fontName, sizeof Settings.fontName);
    char width[8];
    GetWindowText(pagerWidth, width, sizeof width);
    // Text that is not a number gives 0 from atol.
    Settings.pagerWidth = static_cast<std::int16_t>(std::atol(width));
    // Anything but box 101 checked is stored as 2. An outMode other than 1 shows as withDate on
    // open and comes back as 2.
    Settings.outMode = nameAndSize->GetCheck() ? 1 : 2;
    Settings.tabWidth = tab4->GetCheck() ? 4 : 8;
    TCenteredDialog::Ok(msg);
}
