#pragma once
// One listing entry: a small fixed record, copied by value when entries are
// exchanged.
#include <cstdint>

class TFname {
public:
    static constexpr std::uint16_t Marked = 0x100;  // the mark bit of attr
    static constexpr int NameSize = 13;             // 8.3 name and NUL

    TFname() = default;
    // A name that does not fit 8.3 (more than 12 bytes) is stored empty: a
    // cut name could be the name of another file.
    TFname(std::uint16_t attr, const char* name, std::int64_t size, std::uint16_t date,
           std::uint16_t time);

    std::uint16_t attr = 0;  // DOS attribute byte, plus the mark bit 0x100
    char name[NameSize] = {};
    // Bytes, 64-bit: host files pass 4 GiB. A directory's size is its
    // collection index.
    std::int64_t size = 0;
    std::uint16_t date = 0;  // DOS date word
    std::uint16_t time = 0;  // DOS time word
};
