#include "platform/lha/crc16.h"

#include <array>

namespace lha {
namespace {

// Eight tables for slicing-by-8: member data is the bulk of an archive and
// its CRC is computed over every byte that is packed or extracted.
struct Tables {
    std::array<std::array<std::uint16_t, 256>, 8> t{};
    Tables() {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
            t[0][i] = static_cast<std::uint16_t>(c);
        }
        for (unsigned i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k)
                t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    }
};

const Tables& tables() {
    static const Tables instance;
    return instance;
}

}  // namespace

void Crc16::update(const void* data, std::size_t size) {
    const auto& t = tables().t;
    auto p = static_cast<const unsigned char*>(data);
    unsigned c = crc_;
    while (size >= 8) {
        c ^= p[0] | (p[1] << 8);
        c = t[7][c & 0xFF] ^ t[6][c >> 8] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]]
            ^ t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        size -= 8;
    }
    while (size--) c = (c >> 8) ^ t[0][(c ^ *p++) & 0xFF];
    crc_ = static_cast<std::uint16_t>(c);
}

}  // namespace lha
