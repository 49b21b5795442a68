#pragma once
// Member headers of LZH archives: levels 0 to 3 read, level 2 written.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/lha/method.h"

namespace lha {

struct MemberHeader {
    char methodId[5] = {'-', 'l', 'h', '0', '-'};
    Method method = Method::Stored;
    int level = 2;
    std::uint64_t packedSize = 0;    // the member's data, extended headers excluded
    std::uint64_t originalSize = 0;
    std::uint16_t dosDate = 0x21, dosTime = 0;  // local time, as DOS keeps it
    std::time_t mtime = 0;           // the same moment as host time
    std::uint8_t attribute = 0x20;   // DOS attribute byte
    std::uint16_t crc = 0;           // of the original data
    char osId = 'M';
    // The stored path split into its components (Shift JIS, as stored);
    // the last one is the member's own name. Separators never appear inside.
    std::vector<std::string> path;
    // A Unix symbolic link, stored as "name|target": `path` is the link's,
    // `linkTarget` what it points to ("/" between components).
    bool symlink = false;
    std::string linkTarget;

    std::uint64_t headerOffset = 0;  // where the header starts in the archive
    std::uint64_t headerSize = 0;    // bytes from headerOffset to the data
    std::uint64_t dataOffset() const { return headerOffset + headerSize; }
    bool isDirectory() const { return method == Method::Directory && !symlink; }
    // Directories and links: entries without data, not listed as files.
    bool hasNoData() const { return method == Method::Directory; }
};

enum class HeaderResult { Ok, End, Truncated, Corrupt };

// Random access to the bytes of an archive.
class ByteInput {
public:
    virtual ~ByteInput() = default;
    virtual std::uint64_t size() const = 0;
    // Reads up to n bytes at offset; returns the count read (short at the end or on failure).
    virtual std::size_t read(std::uint64_t offset, void* buffer, std::size_t n) = 0;
};

// Reads the header at `offset`. End: the archive's end mark (or the end of
// the file). Truncated and Corrupt leave `out` unspecified.
HeaderResult readHeader(ByteInput& in, std::uint64_t offset, MemberHeader& out);

// A level-2 header for `h` (method, sizes, mtime, attribute, crc, path).
std::vector<std::uint8_t> writeHeader(const MemberHeader& h);

// Splits a stored name at "\", "/" and 0xFF, stepping over double-byte
// characters so that a second byte 0x5C stays inside its character.
std::vector<std::string> splitStoredPath(const std::string& name);

// DOS date and time words of a host time (local time), and back.

}  // namespace lha
