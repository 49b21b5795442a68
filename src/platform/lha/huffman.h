#pragma once
// Canonical Huffman codes of at most 16 bits, as the LZH methods use them:
// decoding tables built from code lengths, and length-limited code lengths
// built from symbol frequencies.
#include <cstdint>
#include <vector>

#include "platform/lha/bit_stream.h"

namespace lha {

constexpr int MaxCodeBits = 16;

class HuffmanDecoder {
public:
    // Builds the table for `lengths` (0 = symbol unused). Returns false for
    // an oversubscribed set of lengths; an incomplete one is accepted and
    // only its unassigned codes fail when they are read.
    bool build(const std::uint8_t* lengths, int symbols, int tableBits);
    // A table of one symbol that takes no bits (the format's "n = 0" form).
    void buildSingle(int symbol);

    // Returns the next symbol, or -1 for a code that the table does not hold.
    int decode(BitReader& in) const {
        if (single_ >= 0) return single_;
        std::uint16_t e = table_[in.peek(tableBits_)];
        if (e & 0x1F) {
            in.skip(e & 0x1F);
            return e >> 5;
        }
        return decodeLong(in);
    }

private:
    int decodeLong(BitReader& in) const;

    int single_ = -1;
    int tableBits_ = 0;
    std::vector<std::uint16_t> table_;  // symbol << 5 | length; 0 = longer code or none
    // Canonical decoding of codes longer than the table.
    std::uint32_t first_[MaxCodeBits + 2] = {};  // first code of each length
    std::uint32_t count_[MaxCodeBits + 2] = {};
    std::uint32_t offset_[MaxCodeBits + 2] = {};  // index into sorted_
    std::vector<std::uint16_t> sorted_;           // symbols by length, then value
};

// Code lengths of at most `maxBits` for `freq`; symbols of frequency 0 get
// length 0. With fewer than two used symbols every length is 0: the caller
// writes such a table in its single-symbol form.
std::vector<std::uint8_t> codeLengths(const std::vector<std::uint32_t>& freq, int maxBits = MaxCodeBits);

// The canonical codes for `lengths` (shorter codes first, then by symbol).
std::vector<std::uint16_t> canonicalCodes(const std::vector<std::uint8_t>& lengths);

}  // namespace lha
