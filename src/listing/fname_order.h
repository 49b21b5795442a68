#pragma once
// The eight sort orders of a listing. Every order compares the attribute
// word first, always ascending, so the attribute byte (and the mark bit) is
// the group of an entry; only the key's direction follows the sort code.
#include <cstdint>

#include "listing/fname.h"

enum SortCode : std::uint16_t {
    SortNone = 0,
    SortByName = 0x01,
    SortByExt = 0x02,
    SortBySize = 0x04,
    SortByDate = 0x08,
    SortUp = 0x20,
    SortDown = 0x40,
};

// Negative when a orders before b, zero on a tie, positive otherwise.
using FnameComparator = std::int32_t (*)(const TFname& a, const TFname& b);

std::int32_t compareNameUp(const TFname& a, const TFname& b);
std::int32_t compareExtUp(const TFname& a, const TFname& b);
std::int32_t compareSizeUp(const TFname& a, const TFname& b);
std::int32_t compareDateUp(const TFname& a, const TFname& b);
std::int32_t compareNameDown(const TFname& a, const TFname& b);
std::int32_t compareExtDown(const TFname& a, const TFname& b);
std::int32_t compareSizeDown(const TFname& a, const TFname& b);
std::int32_t compareDateDown(const TFname& a, const TFname& b);

// The comparator of one of the eight codes; nullptr for any other code.
FnameComparator comparatorFor(std::uint16_t sortCode);

// The key of the extension orders: the text after the first ".", a ".", and
// the text before it (README.TXT gives TXT.README); "." and the whole name
// when there is no dot (MAKEFILE gives .MAKEFILE). key holds 14 bytes.
void extKey(const char* name, char key[14]);
