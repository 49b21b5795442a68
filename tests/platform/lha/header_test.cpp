// Member headers: path splitting, the level-2 header RUKAN writes, and the
// checks that reject damaged headers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "memory_input.h"
#include "platform/lha/header.h"
#include "test_dir.h"

namespace {

TEST(StoredPath, SplitsAtSeparatorsButNotInsideDoubleByteCharacters) {
    struct Case {
        std::string stored;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"README.TXT", {"README.TXT"}},
        {"DOCS\\README.TXT", {"DOCS", "README.TXT"}},
        {"docs/sub/a.c", {"docs", "sub", "a.c"}},
        {"DIR\xFFSUB\xFF" "A.C", {"DIR", "SUB", "A.C"}},
        {"\x95\x5C.TXT", {"\x95\x5C.TXT"}},                  // 表.TXT: one name
        {"\x83\x5C\x83\x74\x83\x67\\X", {"\x83\x5C\x83\x74\x83\x67", "X"}},  // ソフト\X
        {"\\\\ABS\\\\X", {"ABS", "X"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lha::splitStoredPath(c.stored), c.parts) << c.stored;
}

TEST(Level2Header, IsReadBackAndKeepsTheFieldsOtherReadersNeed) {
    for (std::size_t nameLen = 1; nameLen < 300; ++nameLen) {
        lha::MemberHeader h;
        std::memcpy(h.methodId, "-lh5-", 5);
        h.packedSize = 1234;
        h.originalSize = 99999;
        h.mtime = 1700000000;
        h.attribute = 0x21;
        h.crc = 0xBEEF;
        h.path = {"SUB", std::string(nameLen, 'N')};
        std::vector<std::uint8_t> bytes = lha::writeHeader(h);
        ASSERT_NE(bytes[0], 0) << "a low size byte of 0 reads as the end mark";
        EXPECT_EQ(bytes[19], 0x20);
        EXPECT_EQ(bytes[20], 2);
        bytes.resize(bytes.size() + 1234 + 1, 0);
        MemoryInput in(bytes);
        lha::MemberHeader back;
        ASSERT_EQ(lha::readHeader(in, 0, back), lha::HeaderResult::Ok) << nameLen;
        EXPECT_EQ(back.method, lha::Method::Lh5);
        EXPECT_EQ(back.packedSize, 1234u);
        EXPECT_EQ(back.originalSize, 99999u);
        EXPECT_EQ(back.mtime, 1700000000);
        EXPECT_EQ(back.attribute, 0x21);
        EXPECT_EQ(back.crc, 0xBEEF);
        EXPECT_EQ(back.path, h.path);
    }
}

TEST(Level2Header, ADamagedHeaderIsRefused) {
    lha::MemberHeader h;
    h.path = {"A.TXT"};
    std::vector<std::uint8_t> bytes = lha::writeHeader(h);
    bytes.push_back(0);
    // Every byte but the size (read as such) and the type of the CRC
    // extension (a header without one is accepted: some writers omit it).
    for (std::size_t i = 2; i + 1 < bytes.size(); ++i) {
        if (i == 26) continue;
        std::vector<std::uint8_t> bad = bytes;
        bad[i] ^= 0x10;
        MemoryInput in(bad);
        lha::MemberHeader back;
        EXPECT_NE(lha::readHeader(in, 0, back), lha::HeaderResult::Ok) << "byte " << i;
    }
}

}  // namespace

namespace {

std::vector<std::uint8_t> seed(const char* name) {
    std::string path = LhaTestDir + "/fuzz/corpus/" + name;
    std::vector<std::uint8_t> v;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return v;
    int c;
    while ((c = std::fgetc(f)) != EOF) v.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
    return v;
}

TEST(OtherLevels, ExtendedHeadersOfLevelsOneAndThreeAreRead) {
    struct Case {
        const char* file;
        std::vector<std::string> path;
        std::uint8_t attribute;
        std::time_t mtime;
        std::uint64_t size;
    };
    const Case cases[] = {
        // Level 3: CRC, file and directory names, attribute, Windows times, an unknown one.
        {"level3.lzh", {"DIR", "\x95\x5C.TXT"}, 0x21, 1000000000, 11},
        // Level 1: names and Unix time in extended headers counted in the packed size.
        {"level1_ext.lzh", {"SUB", "LONGNAME.TXT"}, 0x20, 900000000, 9},
    };
    for (const Case& c : cases) {
        MemoryInput in(seed(c.file));
        ASSERT_FALSE(in.data.empty()) << c.file;
        lha::MemberHeader h;
        ASSERT_EQ(lha::readHeader(in, 0, h), lha::HeaderResult::Ok) << c.file;
        EXPECT_EQ(h.path, c.path) << c.file;
        EXPECT_EQ(h.attribute, c.attribute) << c.file;
        EXPECT_EQ(h.mtime, c.mtime) << c.file;
        EXPECT_EQ(h.packedSize, c.size) << c.file;
        EXPECT_EQ(h.dataOffset() + h.packedSize + 1, in.data.size()) << c.file;
    }
}

}  // namespace
