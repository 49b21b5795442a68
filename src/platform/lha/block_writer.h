#pragma once
// The blocks of the -lh5- format as the encoder writes them: a count of
// symbols, the code lengths of the three Huffman tables, then the symbols.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/lha/bit_stream.h"

namespace lha {

namespace lh5 {
constexpr std::uint32_t DictBits = 13;
constexpr std::uint32_t MaxMatch = 256;
constexpr std::uint32_t MinMatch = 3;
constexpr int NC = 255 + MaxMatch + 2 - MinMatch;  // literals, then match lengths
constexpr int NP = DictBits + 1;                   // distance classes
constexpr std::size_t MaxBlockSymbols = 0xFFFF;    // the count is 16 bits

// The class of a match distance: the bit length of distance - 1.
inline int distanceClass(std::uint32_t distance) {
    std::uint32_t p = distance - 1;
    return p ? 32 - __builtin_clz(p) : 0;
}
// Bits that follow a distance class.
inline int extraBits(int distanceClass) { return distanceClass > 1 ? distanceClass - 1 : 0; }
}  // namespace lh5

// A literal byte (c < 256), or a match: c = 256 + length - 3, p = distance - 1.
struct Symbol {
    std::uint16_t c;
    std::uint16_t p;
};

struct BlockStats {
    std::vector<std::uint32_t> c = std::vector<std::uint32_t>(lh5::NC, 0);
    std::vector<std::uint32_t> p = std::vector<std::uint32_t>(lh5::NP, 0);
    std::size_t symbols = 0;

    void add(Symbol s) {
        c[s.c]++;
        if (s.c >= 256) p[lh5::distanceClass(s.p + 1u)]++;
        ++symbols;
    }
    void add(const BlockStats& o);
    void remove(const BlockStats& o);
};

// The code lengths a block of these statistics is written with.
struct BlockCodes {
    explicit BlockCodes(const BlockStats& stats);
    std::vector<std::uint8_t> c, p;
};

// Bits a block of these statistics takes, its tables included.
std::uint64_t blockBits(const BlockStats& stats);

// Writes one block of 1 .. MaxBlockSymbols symbols.
void writeBlock(BitWriter& bits, const Symbol* symbols, std::size_t count, const BlockStats& stats);

}  // namespace lha
