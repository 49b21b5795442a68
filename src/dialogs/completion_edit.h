#pragma once
// The input line of a TLineInputDialog: F1 and Down complete the word before
// the caret with the names of a directory, one match per press; Up recalls a
// line of the question's history.
#include <cstdint>

#include "dialogs/name_completer.h"
#include "platform/owl/owl.h"

class TCompletionEdit : public TEdit {
public:
    // textLen: the caller's buffer size; the line accepts textLen - 1 bytes.
    TCompletionEdit(TWindowsObject* parent, int id, int textLen, int historyNumber);

    DECLARE_RESPONSE_TABLE(TCompletionEdit);
    void WMKeyDown(TMessage& msg);

    char candidate[TNameCompleter::CandidateSize] = {};
    std::int16_t start = 0;
    std::uint16_t lastKey = VK_SPACE;
    TNameCompleter completer;
    int historyNumber;

private:
    void CompletionStep();
    void RecallHistory();
};
