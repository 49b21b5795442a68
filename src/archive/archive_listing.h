#pragma once
// Reading the archiver's listing text: eight heading lines, then one line
// per member that starts with six fields (name, original size, packed size,
// ratio, date, time) and goes on with the attributes, the method, the CRC,
// the header level and, when it differs from the name, the stored path.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listing/fname.h"

struct TArchiveMember {
    TFname entry;            // attribute 0x20, name, original size, DOS date and time
    std::string method;      // "-lh5-", as the archive stores it
    std::string storedPath;  // the path in the archive; the name when it stored no other
};

// Every member line of the text, in listing order. The list ends at the
// first line with fewer than six fields, at an empty line or at the end.
std::vector<TArchiveMember> ParseArchiveListing(const std::string& text);

// DOS date and time words from the listing's "YY-MM-DD" (two-digit years
// are of the 1900s) or "YYYY-MM-DD" and "HH:MM:SS"; dates outside what a
// DOS date word holds are clamped to its range.
std::uint16_t ListingDateWord(std::string_view date);
std::uint16_t ListingTimeWord(std::string_view time);
