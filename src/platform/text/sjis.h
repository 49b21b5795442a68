#pragma once
// Shift JIS (CP932) text: the program's own encoding. Conversion to and from
// UTF-8 happens only at the boundaries (host names, Qt, UTF-8 text files).
#include <cstddef>
#include <string>
#include <string_view>

namespace sjis {

// First byte of a double-byte character (its second byte may be 0x5C "\").
inline bool isLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Length in bytes of the character starting at s[i]: 2 for a complete
// double-byte character, else 1 (a lead byte at the end counts as one byte).
inline std::size_t charLength(std::string_view s, std::size_t i) {
    return (isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()
            && s[i + 1] != '\0') ? 2 : 1;
}

// Position of the first/last single-byte character c in s, stepping over
// double-byte characters; npos when there is none.
std::size_t findFirst(std::string_view s, char c, std::size_t from = 0);
std::size_t findLast(std::string_view s, char c);

// Upper-cases the single-byte ASCII letters only; double-byte characters
// (whose second byte may be a letter) are left alone.
void upperAscii(std::string& s);
void upperAscii(char* s);

// Equal but for the case of ASCII letters; the bytes of a double-byte
// character (whose second byte may look like a letter) must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b);

bool isAscii(std::string_view s);
bool isValidUtf8(std::string_view s);

// Conversions. A character that cannot be converted becomes `placeholder`
// (and the rest of the text is kept); *exact is cleared when that happened.
std::string toUtf8(std::string_view cp932, bool* exact = nullptr,
                   std::string_view placeholder = "\xEF\xBF\xBD");
std::string fromUtf8(std::string_view utf8, bool* exact = nullptr,
                     std::string_view placeholder = "?");

// The program's Japanese texts are written in the source as UTF-8.
inline std::string operator""_sj(const char* s, std::size_t n) { return fromUtf8({s, n}); }

}  // namespace sjis
