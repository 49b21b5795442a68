#include "fileops/timestamp_dialog.h"

#include <cstdio>

#include "listing/file_window.h"
#include "platform/dos/file_handle.h"
#include "resources/file_dialogs.h"

namespace {

struct Range {
    long low, high;
};
const Range Ranges[TTimestampDialog::Fields] = {{1980, 2107}, {1, 12}, {1, 31}, {0, 23}, {0, 59}, {0, 59}};
const int Limits[TTimestampDialog::Fields] = {4, 2, 2, 2, 2, 2};

}  // namespace

DEFINE_RESPONSE_TABLE(TTimestampDialog, TCenteredDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
END_RESPONSE_TABLE;

TTimestampDialog::TTimestampDialog(TFileWindow& w, const TResId& resource)
    : TCenteredDialog(&w, resource), window(w) {
    RegisterFileDialogTemplates();
    for (int i = 0; i < Fields; ++i) fields[i] = new TEdit(this, 101 + i, Limits[i] + 1);
}

void TTimestampDialog::WMInitDialog(TMessage& msg) {
    TCenteredDialog::WMInitDialog(msg);
    window.ResetSelection();
    char name[14];
    std::uint16_t date = 0, time = 0;
    // No selected entry, or one that cannot be opened (a directory, a
    // vanished file): nothing to show, the dialog closes as cancelled.
    if (!window.NextSelected(name) || !dos::fileDateTime(name, date, time)) {
        EndDialog(IDCANCEL);
        return;
    }
    const unsigned values[Fields] = {(date >> 9) + 1980u, (date >> 5) & 0x0Fu, date & 0x1Fu,
                                     static_cast<unsigned>(time >> 11), (time >> 5) & 0x3Fu, (time & 0x1Fu) * 2};
    for (int i = 0; i < Fields; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%u", values[i]);
        fields[i]->SetText(text);
    }
}

long TTimestampDialog::FieldValue(int field) {
    char text[8] = "";
    fields[field]->GetText(text, sizeof text);
    long value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return -1;
        value = value * 10 + (*p - '0');
    }
    return value;
}

void TTimestampDialog::Ok(TMessage& msg) {
    long values[Fields];
    for (int i = 0; i < Fields; ++i) {
        values[i] = FieldValue(i);
        if (values[i] < 0) {
            SetFocus(fields[i]);
            return;
        }
    }
    // Ranges are tested before anything is written: the values are the same
    // for every file, so a field out of range stops at the first one.
    for (int i = 0; i < Fields; ++i)
        if (values[i] < Ranges[i].low || values[i] > Ranges[i].high) {
            SetFocus(fields[i]);
            return;
        }
    const std::uint16_t date = static_cast<std::uint16_t>(((values[Year] - 1980) << 9) | (values[Month] << 5) | values[Day]);
    const std::uint16_t time =
        static_cast<std::uint16_t>((values[Hour] << 11) | (values[Minute] << 5) | (values[Second] / 2));
    window.ResetSelection();
    char name[14];
    while (window.NextSelected(name)) {
        const dos::FileHandle f(dos::_lopen(name, dos::OF_READ));
        if (!f) {
            EndDialog(IDCANCEL);
            return;
        }
        dos::setftime(f.get(), date, time);
    }
    TCenteredDialog::Ok(msg);
}
