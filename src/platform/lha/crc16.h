#pragma once
// CRC-16 with the ARC polynomial (x^16 + x^15 + x^2 + 1, reflected, initial
// value 0): the check value of LZH member data and of level-2 headers.
#include <cstddef>
#include <cstdint>

namespace lha {

class Crc16 {
public:
    void update(const void* data, std::size_t size);
    std::uint16_t value() const { return crc_; }
    static std::uint16_t of(const void* data, std::size_t size) {
        Crc16 c;
        c.update(data, size);
        return c.value();
    }

private:
    std::uint16_t crc_ = 0;
};

}  // namespace lha
