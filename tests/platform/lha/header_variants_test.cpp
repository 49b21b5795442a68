// Header variants that real archivers wrote: comments behind a NUL, Unix
// links, extension-area times, the OS-9/68k level-2 length, 64-bit sizes
// and empty-named directory entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/lha/header.h"
#include "memory_input.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put(Bytes& b, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// A level-0 header: name bytes as given, then an extension area.
Bytes level0(const char* method, const std::string& name, const std::string& area, std::uint8_t attr = 0x20) {
    Bytes h = {0, 0};
    put(h, method);
    put(h, 0, 4);
    put(h, 0, 4);
    put(h, (std::uint32_t(0x3C21) << 16), 4);  // 2010-01-01 00:00:00
    h.push_back(attr);
    h.push_back(0);
    h.push_back(static_cast<std::uint8_t>(name.size()));
    put(h, name);
    put(h, 0, 2);  // CRC of no data
    put(h, area);
    h[0] = static_cast<std::uint8_t>(h.size() - 2);
    unsigned sum = 0;
    for (std::size_t i = 2; i < h.size(); ++i) sum += h[i];
    h[1] = static_cast<std::uint8_t>(sum);
    return h;
}

struct Ext {
    std::uint8_t type;
    std::string data;
};
// A level-2 header; `lengthShortBy` bytes are left out of its length field.
Bytes level2(const char* method, char osId, const std::vector<Ext>& exts, int lengthShortBy = 0) {
    Bytes h = {0, 0};
    put(h, method);
    put(h, 0, 4);
    put(h, 0, 4);
    put(h, 1262304000, 4);
    h.push_back(0x20);
    h.push_back(2);
    put(h, 0, 2);
    h.push_back(static_cast<std::uint8_t>(osId));
    for (const Ext& e : exts) {
        put(h, e.data.size() + 3, 2);
        h.push_back(e.type);
        put(h, e.data);
    }
    put(h, 0, 2);
    std::size_t total = h.size() - lengthShortBy;
    h[0] = static_cast<std::uint8_t>(total);
    h[1] = static_cast<std::uint8_t>(total >> 8);
    return h;
}

lha::MemberHeader read(Bytes bytes, lha::HeaderResult expect = lha::HeaderResult::Ok) {
    bytes.push_back(0);  // the end mark
    MemoryInput in(bytes);
    lha::MemberHeader h;
    EXPECT_EQ(lha::readHeader(in, 0, h), expect);
    return h;
}

TEST(HeaderVariants, NamesCommentsAndLinks) {
    struct Case {
        const char* what;
        Bytes header;
        std::vector<std::string> path;
        bool symlink;
        std::string target;
    };
    const Case cases[] = {
        {"a comment behind a NUL", level0("-lh0-", std::string("metadata.txt\0a comment", 22), ""),
         {"metadata.txt"}, false, ""},
        {"a level-0 Unix link", level0("-lhd-", "symlink|target", "U\0\0\0\0\0\xff\xa1"), {"symlink"}, true, "target"},
        {"a link in a folder", level0("-lhd-", "sub/symlink|path/to/target", ""), {"sub", "symlink"}, true,
         "path/to/target"},
        // Split like a path by its writer: the target's "/" became 0xFF.
        {"a level-2 link split at its target's slashes",
         level2("-lhd-", 'U', {{0x01, "etc"}, {0x02, "etc|..\xff..\xff"}}), {"etc"}, true, "../../etc"},
        {"a Shift JIS name whose second byte is '|'", level0("-lh0-", "\x83\x7C.TXT", ""), {"\x83\x7C.TXT"}, false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lha::MemberHeader h = read(c.header);
        EXPECT_EQ(h.path, c.path);
        EXPECT_EQ(h.symlink, c.symlink);
        EXPECT_EQ(h.linkTarget, c.target);
        if (c.symlink) {
            EXPECT_FALSE(h.isDirectory());
        }
    }
}

TEST(HeaderVariants, ExtensionAreaTimesOfUnixAndOs9Archivers) {
    // System id, a version byte, then the time in Unix seconds.
    for (char os : {'U', 'K'}) {
        std::string area = {os, 0, '\x60', '\x8f', '\x3d', '\x4b', 0, 0, 0, 0, 0, 0};
        lha::MemberHeader h = read(level0("-lh0-", "gpl-2.gz", area));
        EXPECT_EQ(h.mtime, 0x4b3d8f60) << os;
        EXPECT_EQ(h.osId, os);
    }
}

TEST(HeaderVariants, Os9LevelTwoLengthTwoBytesShort) {
    Bytes h = level2("-lh0-", 'K', {{0x50, "\x27\x00"}, {0x01, "gpl-2.gz"}}, 2);
    const std::size_t real = h.size();
    lha::MemberHeader m = read(h);
    EXPECT_EQ(m.headerSize, real);
    EXPECT_EQ(m.path, std::vector<std::string>{"gpl-2.gz"});
    // Another system's header of the same shape is taken at its word.
    read(level2("-lh0-", 'U', {{0x50, "\x27\x00"}, {0x01, "gpl-2.gz"}}, 2), lha::HeaderResult::Corrupt);
}

TEST(HeaderVariants, SizesOverFourGigabytes) {
    Bytes sizes;
    put(sizes, 5000000000ull, 8);
    put(sizes, 6000000000ull, 8);
    lha::MemberHeader m = read(level2("-lh5-", 'U', {{0x01, "BIG.BIN"}, {0x42, std::string(sizes.begin(), sizes.end())}}));
    EXPECT_EQ(m.packedSize, 5000000000ull);
    EXPECT_EQ(m.originalSize, 6000000000ull);
}

TEST(HeaderVariants, EmptyNamedStoredEntriesWithTheDirectoryAttributeAreDirectories) {
    lha::MemberHeader d = read(level2("-lh0-", 'M', {{0x01, ""}, {0x02, "SUB\xff"}, {0x40, std::string("\x10\0", 2)}}));
    EXPECT_TRUE(d.isDirectory());
    EXPECT_EQ(d.path, std::vector<std::string>{"SUB"});
    // Without the attribute it is no directory, and names nothing.
    read(level2("-lh0-", 'M', {{0x01, ""}, {0x40, std::string("\x20\0", 2)}}), lha::HeaderResult::Corrupt);
}

}  // namespace
