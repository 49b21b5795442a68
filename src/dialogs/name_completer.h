#pragma once
// The directory enumeration behind file-name completion: one word, its search
// pattern, and the names DOS returns for it one after the other.
#include <cstdint>

#include "platform/dos/search.h"

class TNameCompleter {
public:
    static constexpr int WordSize = 81;     // the longest input line and its NUL
    static constexpr int PatternSize = 84;  // an 80-character word and "*.*"
    static constexpr int CandidateSize = 80;

    // Starts a completion of `word`: the pattern is the word and "*" when its
    // last '.' comes after its last '\', else the word and "*.*".
    void Reset(const char* word);
    // The rest of the next matching name after the characters the user typed,
    // into candidate (CandidateSize bytes); "" when no name is left.
    const char* NextName(char* candidate);

    bool first = false;
    std::int16_t suffixLength = 3;
    dos::Search search;  // ends with the completion, wherever it stopped
    char pattern[PatternSize] = {};

private:
    // Number of bytes of the found name that the user typed: the pattern's
    // last component without the wildcard suffix.
    int typedLength() const;
};
