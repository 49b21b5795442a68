#pragma once
// The listing text of the "l" command: eight heading lines, one line per
// member that starts with name, original size, packed size, ratio, date and
// time separated by blanks, then a separator line and the totals.
#include <string>
#include <vector>

#include "platform/lha/archive_reader.h"

namespace lha {

// Dates of 1980-1999 are written YY-MM-DD; from 2000 on the year has four
// digits (YYYY-MM-DD), so that a reader can tell 2005 from 1905.
std::string formatDate(std::uint16_t dosDate);

std::string listingText(const std::string& archiveName, const ArchiveContents& contents);

}  // namespace lha
