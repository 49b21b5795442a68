#include "platform/lha/listing.h"

#include <cinttypes>
#include <cstdio>

#include "platform/lha/member_names.h"

namespace lha {
namespace {

std::string ratio(std::uint64_t packed, std::uint64_t original) {
    char buf[32];
    if (original == 0) return "100.0%";
    std::uint64_t permille = (packed * 1000 + original / 2) / original;
    if (permille > 9999) return "999.9%";
    std::snprintf(buf, sizeof buf, "%u.%u%%", unsigned(permille / 10), unsigned(permille % 10));
    return buf;
}

std::string attributeText(std::uint8_t a) {
    std::string s = "----";
    if (a & 0x20) s[0] = 'a';
    if (a & 0x04) s[1] = 's';
    if (a & 0x02) s[2] = 'h';
    if (a & 0x01) s[3] = 'r';
    return s;
}

}  // namespace

std::string formatDate(std::uint16_t dosDate) {
    char buf[24];
    int year = 1980 + (dosDate >> 9), month = (dosDate >> 5) & 15, day = dosDate & 31;
    if (year < 2000)
        std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", year - 1900, month, day);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::string listingText(const std::string& archiveName, const ArchiveContents& contents) {
    const auto& members = contents.members;
    std::vector<std::string> names = listingNames(members);
    std::uint64_t totalOriginal = 0, totalPacked = 0;
    std::size_t files = 0;
    std::string body;
    char line[512];
    for (std::size_t i = 0; i < members.size(); ++i) {
        const MemberHeader& m = members[i];
        if (names[i].empty()) continue;
        ++files;
        totalOriginal += m.originalSize;
        totalPacked += m.packedSize;
        std::string stored = displayPath(m);
        std::snprintf(line, sizeof line,
                      "%-12s %10" PRIu64 " %10" PRIu64 " %6s %-10s %02u:%02u:%02u %s %-6s %04X %2d%s%s\n",
                      names[i].c_str(), m.originalSize, m.packedSize,
                      ratio(m.packedSize, m.originalSize).c_str(), formatDate(m.dosDate).c_str(),
                      unsigned(m.dosTime >> 11), unsigned((m.dosTime >> 5) & 63),
                      unsigned((m.dosTime & 31) * 2), attributeText(m.attribute).c_str(),
                      methodText(m).c_str(), unsigned(m.crc), m.level, stored == names[i] ? "" : " ",
                      stored == names[i] ? "" : stored.c_str());
        body += line;
    }

    std::string text;
    text += "Archive  " + archiveName + "\n";
    std::snprintf(line, sizeof line, "Members  %zu\n", files);
    text += line;
    if (contents.truncatedMember)
        text += "Status   damaged: the archive ends inside " + displayPath(contents.truncated) +
                "; it and anything after it cannot be read\n";
    else
        text += contents.damaged ? "Status   damaged: the members after the last one listed cannot be read\n"
                                 : "Status   ok\n";
    text += "\n";
    text += "Dates of 1980-1999 read YY-MM-DD, later ones YYYY-MM-DD.\n";
    text += "\n";
    text += "Name           Original     Packed  Ratio Date       Time     Attr Method CRC  Lv Stored name\n";
    text += "------------ ---------- ---------- ------ ---------- -------- ---- ------ ---- -- -----------\n";
    text += body;
    text += "------------ ---------- ---------- ------\n";
    std::snprintf(line, sizeof line, "%5zu files %10" PRIu64 " %10" PRIu64 " %6s\n", files, totalOriginal,
                  totalPacked, ratio(totalPacked, totalOriginal).c_str());
    text += line;
    return text;
}

}  // namespace lha
