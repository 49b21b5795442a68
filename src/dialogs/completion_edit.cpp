#include "dialogs/completion_edit.h"

#include <cstring>
#include <string_view>

#include "dialogs/history_dialog.h"
#include "platform/text/sjis.h"

namespace {

// Work buffers shared by every line input of the run. The chosen history
// line keeps its content for the whole run.
char lineToCaret[TNameCompleter::WordSize];
char wordToComplete[TNameCompleter::WordSize];
char chosenLine[THistoryDialog::ResultSize];

bool isCompletionKey(unsigned k) { return k == VK_F1 || k == VK_DOWN; }

}  // namespace

DEFINE_RESPONSE_TABLE(TCompletionEdit, TEdit)
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
END_RESPONSE_TABLE;

TCompletionEdit::TCompletionEdit(TWindowsObject* parent, int id, int textLen, int history)
    : TEdit(parent, id, textLen), historyNumber(history) {}

void TCompletionEdit::WMKeyDown(TMessage& msg) {
    const unsigned k = msg.WParam;
    if (isCompletionKey(k)) {
        CompletionStep();
    } else if (k == VK_UP) {
        RecallHistory();
    } else {
        DefWndProc(msg);
    }
    lastKey = static_cast<std::uint16_t>(k);
}

void TCompletionEdit::CompletionStep() {
    if (isCompletionKey(lastKey)) {
        // Continuing: the text the previous step inserted is replaced.
        SetSelection(start, start + static_cast<int>(std::strlen(candidate)));
    } else {
        int selStart = 0, selEnd = 0;
        GetSelection(selStart, selEnd);
        start = static_cast<std::int16_t>(selEnd);
        // The completed name goes after the typed prefix: a selection (the
        // whole pre-filled text, as the dialog opens) is kept, never replaced,
        // or the prefix the name is matched with would be lost.
        SetSelection(selEnd, selEnd);
        const std::string text = WindowText();
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(start), sizeof lineToCaret - 1);
        std::memcpy(lineToCaret, text.data(), n);
        lineToCaret[n] = '\0';
        const std::size_t space = sjis::findLast(std::string_view(lineToCaret, n), ' ');
        std::strcpy(wordToComplete, space == std::string_view::npos ? lineToCaret : lineToCaret + space + 1);
        completer.Reset(wordToComplete);
    }
    completer.NextName(candidate);
    if (candidate[0]) Insert(candidate);
}

void TCompletionEdit::RecallHistory() {
    auto* dialog = new THistoryDialog(Parent, "DIALOG_10", historyNumber, chosenLine);
    if (GetApplication()->ExecDialog(dialog) == IDOK) {
        SetSelection(0, GetTextLen());
        Insert(chosenLine);
    }
}
