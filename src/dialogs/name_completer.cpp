#include "dialogs/name_completer.h"

#include <cstring>
#include <string_view>

#include "platform/text/sjis.h"

void TNameCompleter::Reset(const char* word) {
    first = true;
    std::string_view w(word ? word : "");
    if (w.size() > WordSize - 1) w = w.substr(0, WordSize - 1);
    std::memcpy(pattern, w.data(), w.size());
    pattern[w.size()] = '\0';
    // '.' and '\' searched as whole characters: a double-byte character's
    // second byte may be 0x5C.
    const std::size_t dot = sjis::findLast(w, '.');
    const std::size_t slash = sjis::findLast(w, '\\');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        std::strcat(pattern, "*");
        suffixLength = 1;
    } else {
        std::strcat(pattern, "*.*");
        suffixLength = 3;
    }
}

int TNameCompleter::typedLength() const {
    std::string_view p(pattern);
    std::size_t from = 0;
    const std::size_t slash = sjis::findLast(p, '\\');
    if (slash != std::string_view::npos) {
        from = slash + 1;
    } else {
        // A drive without a root (C:FO): the drive and colon are not part of
        // the name, so they do not count as typed characters of it.
        const std::size_t colon = sjis::findFirst(p, ':');
        if (colon != std::string_view::npos) from = colon + 1;
    }
    return static_cast<int>(p.size() - from) - suffixLength;
}

const char* TNameCompleter::NextName(char* candidate) {
    int r;
    if (first) {
        first = false;
        r = search.first(pattern, dos::AllEntries);
    } else {
        r = search.next();
    }
    candidate[0] = '\0';
    if (r != 0) return candidate;
    const int typed = typedLength();
    const char* name = search.record().name;
    const int length = static_cast<int>(std::strlen(name));
    // DOS may match a name shorter than the typed word (ABC. finds ABC):
    // nothing of it is left to insert.
    if (typed >= 0 && typed < length) {
        std::strncpy(candidate, name + typed, CandidateSize - 1);
        candidate[CandidateSize - 1] = '\0';
    }
    return candidate;
}
