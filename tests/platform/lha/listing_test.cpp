// The listing's member lines against its heading: every column starts (or,
// for numbers, ends) where its heading word does, whatever the widths of the
// values, and the status line names a member the file cuts short.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/lha/listing.h"

namespace {

lha::MemberHeader member(const char* name, const char* method, std::uint64_t size, std::uint16_t dosDate,
                         int level) {
    lha::MemberHeader m;
    m.path = {name};
    std::memcpy(m.methodId, method, 5);
    m.method = lha::methodFromId(m.methodId);
    m.originalSize = size;
    m.packedSize = size / 3;
    m.dosDate = dosDate;
    m.dosTime = (23 << 11) | (59 << 5) | 29;
    m.crc = 0xBEEF;
    m.level = level;
    return m;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(ListingText, ColumnsLineUpWithTheirHeadings) {
    lha::ArchiveContents c;
    c.members = {member("A.TXT", "-lh5-", 0, (17 << 9) | (3 << 5) | 9, 0),
                 member("ZERO.BIN", "-lh7-", 4718592000ull, (45 << 9) | (7 << 5) | 2, 2),
                 member("long stored name.c", "-pm2-", 123456, (1 << 9) | (12 << 5) | 31, 1)};
    std::vector<std::string> l = lines(lha::listingText("X.LZH", c));
    ASSERT_GE(l.size(), 8u + 3u);
    const std::string& heading = l[6];
    // Left-aligned columns start under their word, numbers end under theirs.
    const char* left[] = {"Name", "Date", "Time", "Attr", "Method", "CRC", "Stored name"};
    const char* right[] = {"Original", "Packed", "Ratio", "Lv"};
    for (std::size_t i = 8; i < 11; ++i) {
        const std::string& line = l[i];
        SCOPED_TRACE(heading + "\n" + line);
        for (const char* word : left) {
            std::size_t at = heading.find(word);
            ASSERT_NE(at, std::string::npos);
            if (std::string(word) == "Stored name" && i != 10) continue;  // shown only when it differs
            ASSERT_LT(at, line.size()) << word;
            EXPECT_NE(line[at], ' ') << word;
            EXPECT_TRUE(at == 0 || line[at - 1] == ' ') << word;
        }
        for (const char* word : right) {
            std::size_t end = heading.find(word) + std::strlen(word) - 1;
            ASSERT_LT(end, line.size()) << word;
            EXPECT_NE(line[end], ' ') << word;
            EXPECT_TRUE(end + 1 == line.size() || line[end + 1] == ' ') << word;
        }
    }
}

TEST(ListingText, AMemberCutShortIsNamedInTheStatusLine) {
    lha::ArchiveContents c;
    c.members = {member("A.TXT", "-lh5-", 10, 0x21, 2)};
    c.damaged = c.truncatedMember = true;
    c.truncated = member("GPL-2", "-lh5-", 18092, 0x21, 0);
    std::vector<std::string> l = lines(lha::listingText("X.LZH", c));
    ASSERT_GE(l.size(), 9u);
    EXPECT_NE(l[2].find("damaged"), std::string::npos);
    EXPECT_NE(l[2].find("GPL-2"), std::string::npos);
    EXPECT_EQ(l[8].rfind("A.TXT", 0), 0u);  // the whole members before it stay listed
}

}  // namespace
