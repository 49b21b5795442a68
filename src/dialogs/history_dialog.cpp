/*
 * Fills a list box with the non-empty lines of one history, taken from slots 1 to Slots in order,
 * and selects the last of them. OK or a double click copies the selected line into the caller's
 * buffer, cut to ResultSize - 1 bytes.
 */
#include "dialogs/history_dialog.h"

#include <algorithm>
#include <cstring>

#include "settings/history_store.h"
#include "resources/file_dialogs.h"

DEFINE_RESPONSE_TABLE(THistoryDialog, TCenteredDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
    EV_COMMAND(101, ListNotify),
END_RESPONSE_TABLE;

THistoryDialog::THistoryDialog(TWindowsObject* parent, const TResId& resource, int history, char* resultBuffer)
    : TCenteredDialog(parent, resource), historyNumber(history), result(resultBuffer) {
    RegisterFileDialogTemplates();
    list = new TListBox(this, 101);
}

void THistoryDialog::WMInitDialog(TMessage& msg) {
    TCenteredDialog::WMInitDialog(msg);
    char line[THistoryStore::SlotSize];
    for (int n = 1; n <= THistoryStore::Slots; ++n)
        if (historyStore().lineAt(historyNumber, n, line) && line[0]) list->AddString(line);
    SetFocus(list);
    const int count = list->GetCount();
    // The line from the highest filled slot, the last one added to the list, starts selected.
    if (count > 0) list->SetSelIndex(count - 1);
}

void THistoryDialog::Ok(TMessage& msg) {
    const int index = list->GetSelIndex();
    // Nothing selected (an empty history): the caller's line stays as it was.
    if (index < 0) {
        CloseWindow(IDCANCEL);
        return;
    }
    char line[THistoryStore::SlotSize + 1] = {};
    // A line too long for the local buffer is not read: line stays empty, and an empty result is
    // written.
    if (list->GetStringLen(index) < static_cast<int>(sizeof line)) list->GetString(line, index);
    const std::size_t n = std::min<std::size_t>(std::strlen(line), ResultSize - 1);
    std::memcpy(result, line, n);
    result[n] = '\0';
    TCenteredDialog::Ok(msg);
}

void THistoryDialog::ListNotify(TMessage& msg) {
    if (msg.LPHi() == LBN_DBLCLK) Ok(msg);
}
