#include "archive/archive_listing.h"

#include <cctype>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int HeadingLines = 8;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The next whitespace-separated word from pos, line ends included, as the
// listing's fields are read; false at the end of the text.
bool nextWord(std::string_view text, std::size_t& pos, std::string_view& word) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    if (pos >= text.size()) return false;
    const std::size_t start = pos;
    while (pos < text.size() && !isBlank(text[pos])) ++pos;
    word = text.substr(start, pos - start);
    return true;
}

// A decimal size: digits only, at most what 64 bits hold.
bool parseSize(std::string_view word, std::uint64_t& value) {
    if (word.empty() || word.size() > 19) return false;
    value = 0;
    for (char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

// The numbers of "a?b?c" between its separators; missing or bad pieces are 0.
void splitNumbers(std::string_view text, char separator, long (&parts)[3]) {
    std::size_t pos = 0;
    for (long& p : parts) {
        p = 0;
        std::size_t end = text.find(separator, pos);
        if (end == std::string_view::npos) end = text.size();
        for (std::size_t i = pos; i < end && i < pos + 6; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) break;
            p = p * 10 + (text[i] - '0');
        }
        pos = end < text.size() ? end + 1 : text.size();
    }
}

// The rest of the member's own line: attributes, method, CRC, level and the
// stored path, which may hold blanks.
void readDetails(std::string_view text, std::size_t pos, TArchiveMember& m) {
    std::size_t lineEnd = text.find('\n', pos);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view rest = text.substr(pos, lineEnd - pos);
    std::size_t p = 0;
    std::string_view word;
    for (int field = 0; field < 4 && nextWord(rest, p, word); ++field)
        if (field == 1) m.method = word;
    while (p < rest.size() && (rest[p] == ' ' || rest[p] == '\t')) ++p;
    std::size_t end = rest.size();
    while (end > p && isBlank(rest[end - 1])) --end;
    m.storedPath = rest.substr(p, end - p);
    if (m.storedPath.empty()) m.storedPath = m.entry.name;
}

}  // namespace

std::uint16_t ListingDateWord(std::string_view date) {
    long ymd[3];
    splitNumbers(date, '-', ymd);
    long year = ymd[0];
    if (date.find('-') <= 2) year += 1900;
    if (year < 1980) return (0 << 9) | (1 << 5) | 1;
    if (year > 2107) year = 2107;
    const long month = ymd[1] > 15 ? 15 : ymd[1];
    const long day = ymd[2] > 31 ? 31 : ymd[2];
    return static_cast<std::uint16_t>((year - 1980) * 512 + month * 32 + day);
}

std::uint16_t ListingTimeWord(std::string_view time) {
    long hms[3];
    splitNumbers(time, ':', hms);
    const long hours = hms[0] > 31 ? 31 : hms[0];
    const long minutes = hms[1] > 63 ? 63 : hms[1];
    const long seconds = hms[2] > 63 ? 63 : hms[2];
    return static_cast<std::uint16_t>(hours * 2048 + minutes * 32 + seconds / 2);
}

std::vector<TArchiveMember> ParseArchiveListing(const std::string& text) {
    std::vector<TArchiveMember> members;
    std::size_t line = 0;
    for (int skipped = 0; skipped < HeadingLines; ++skipped) {
        line = text.find('\n', line);
        if (line == std::string::npos) return members;
        ++line;
    }
    const std::string_view all = text;
    while (line < text.size() && text[line] != '\n') {
        std::size_t pos = line;
        std::string_view name, original, packed, ratio, date, time;
        std::uint64_t originalSize = 0, packedSize = 0;
        if (!nextWord(all, pos, name) || !nextWord(all, pos, original) || !parseSize(original, originalSize) ||
            !nextWord(all, pos, packed) || !parseSize(packed, packedSize) || !nextWord(all, pos, ratio) ||
            !nextWord(all, pos, date) || !nextWord(all, pos, time))
            break;
        // A name longer than 8.3 is kept whole here, so that TFname stores it
        // empty rather than a cut name that could be another member's.
        char nameText[TFname::NameSize + 1] = {};
        name.copy(nameText, std::min(name.size(), sizeof nameText - 1));
        TArchiveMember m;
        m.entry = TFname(0x20, nameText, static_cast<decltype(TFname::size)>(originalSize), ListingDateWord(date),
                         ListingTimeWord(time));
        readDetails(all, pos, m);
        members.push_back(std::move(m));
        line = text.find('\n', line);
        if (line == std::string::npos) break;
        ++line;
    }
    return members;
}
