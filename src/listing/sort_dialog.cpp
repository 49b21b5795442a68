#include "listing/sort_dialog.h"

#include "listing/file_window.h"
#include "resources/option_dialogs.h"

namespace {

enum : int { NameButton = 101, ExtButton, SizeButton, DateButton, NoneButton, UpButton, DownButton };

}  // namespace

DEFINE_RESPONSE_TABLE(TKeyRadioButton, TRadioButton)
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
END_RESPONSE_TABLE;

TKeyRadioButton::TKeyRadioButton(TWindowsObject* dialog, int id) : TRadioButton(dialog, id), dialog(dialog) {}

void TKeyRadioButton::WMKeyDown(TMessage& msg) {
    switch (msg.WParam) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
    case VK_ESCAPE:
        // The dialog manager's keys never reach a button.
        DefWndProc(msg);
        return;
    default:
        SendMessage(dialog, WM_KEYDOWN, msg.WParam, msg.LParam);
    }
}

DEFINE_RESPONSE_TABLE(TSortDialog, TCenteredDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
END_RESPONSE_TABLE;

TSortDialog::TSortDialog(TFileWindow* window, const TResId& resource)
    : TCenteredDialog(window, resource), window(window) {
    RegisterOptionDialogTemplates();
    for (int i = 0; i < 7; ++i) buttons[i] = new TKeyRadioButton(this, NameButton + i);
}

void TSortDialog::WMInitDialog(TMessage& msg) {
    TCenteredDialog::WMInitDialog(msg);
    CheckDlgButton(this, NameButton, 1);
    CheckDlgButton(this, UpButton, 1);
}

void TSortDialog::WMKeyDown(TMessage& msg) {
    const int k = static_cast<int>(msg.WParam);
    int button = 0;
    switch (k) {
    case 'N': button = NameButton; break;
    case 'E': button = ExtButton; break;
    case 'S': button = SizeButton; break;
    case 'T': button = DateButton; break;
    case 'X': button = NoneButton; break;
    case 'U': button = UpButton; break;
    case 'D': button = DownButton; break;
    default: return;
    }
    if (button <= NoneButton)
        for (int id = NameButton; id <= NoneButton; ++id) CheckDlgButton(this, id, 0);
    else
        for (int id = UpButton; id <= DownButton; ++id) CheckDlgButton(this, id, 0);
    CheckDlgButton(this, button, 1);
}

void TSortDialog::Ok(TMessage& msg) {
    if (IsDlgButtonChecked(this, NoneButton)) {
        // Directory order again: the listing is read anew.
        window->Rescan();
        window->entries.setSortCode(SortNone);
    } else {
        std::uint16_t code = 0;
        if (IsDlgButtonChecked(this, NameButton)) code |= SortByName;
        if (IsDlgButtonChecked(this, ExtButton)) code |= SortByExt;
        if (IsDlgButtonChecked(this, SizeButton)) code |= SortBySize;
        if (IsDlgButtonChecked(this, DateButton)) code |= SortByDate;
        code |= IsDlgButtonChecked(this, UpButton) ? SortUp : SortDown;
        window->entries.setSortCode(code);
        window->entries.selectComparator();
        if (window->count > 0) window->entries.sort(0, window->count - 1);
    }
    TCenteredDialog::Ok(msg);
}
