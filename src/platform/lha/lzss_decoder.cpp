// The methods of the older archiver: plain LZSS over a ring buffer, no
// Huffman stage. Matches name an absolute place in the ring, so the ring's
// write position (which starts a little before its end) turns them into
// distances.
#include <cstring>

#include "platform/lha/decoder.h"

namespace lha {
namespace {

std::size_t distanceFrom(std::size_t ringPos, std::uint64_t written, std::size_t start, std::size_t ring) {
    std::size_t now = static_cast<std::size_t>((start + written) & (ring - 1));
    return ((now - ringPos - 1) & (ring - 1)) + 1;
}

}  // namespace

// -lzs-: a 2 KB ring; a flag bit, then a literal byte, or an 11-bit ring
// position and a 4-bit length (2 to 17).
DecodeResult decodeLzs(BitReader& in, OutputWindow& out) {
    constexpr std::size_t Ring = 2048, Start = Ring - 17;
    const std::uint64_t total = out.left();
    while (out.left() > 0) {
        if (in.overrun()) return DecodeResult::Corrupt;
        if (in.get(1)) {
            if (!out.literal(static_cast<std::uint8_t>(in.get(8)))) return out.failure();
        } else {
            std::size_t pos = in.get(11);
            std::size_t len = in.get(4) + 2;
            if (!out.copy(distanceFrom(pos, total - out.left(), Start, Ring), len)) return out.failure();
        }
    }
    return DecodeResult::Ok;
}

// -lz5-: a 4 KB ring that starts with a fixed pattern; a flag byte for
// eight items, low bit first: a literal byte, or two bytes holding a
// 12-bit ring position and a 4-bit length (3 to 18).
DecodeResult decodeLz5(BitReader& in, OutputWindow& out) {
    constexpr std::size_t Ring = 4096, Start = Ring - 18;
    std::uint8_t ring[Ring];
    for (int i = 0; i < 256; ++i) std::memset(ring + i * 13, i, 13);
    for (int i = 0; i < 256; ++i) ring[13 * 256 + i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 256; ++i) ring[14 * 256 + i] = static_cast<std::uint8_t>(255 - i);
    std::memset(ring + 15 * 256, 0, 128);
    std::memset(ring + 15 * 256 + 128, ' ', Ring - 15 * 256 - 128 - 18);
    std::memset(ring + Start, 0, 18);
    std::uint8_t* history = out.history();
    for (std::size_t k = 0; k < Ring; ++k) history[k] = ring[(Start + k) & (Ring - 1)];

    const std::uint64_t total = out.left();
    unsigned flags = 0;
    while (out.left() > 0) {
        if (in.overrun()) return DecodeResult::Corrupt;
        if ((flags & 0x100) == 0) flags = in.get(8) | 0xFF00;
        bool isLiteral = flags & 1;
        flags >>= 1;
        if (isLiteral) {
            if (!out.literal(static_cast<std::uint8_t>(in.get(8)))) return out.failure();
        } else {
            unsigned lo = in.get(8), hi = in.get(8);
            std::size_t pos = lo | ((hi & 0xF0) << 4);
            std::size_t len = (hi & 0x0F) + 3;
            if (!out.copy(distanceFrom(pos, total - out.left(), Start, Ring), len)) return out.failure();
        }
    }
    return DecodeResult::Ok;
}

}  // namespace lha
