#pragma once
// Bit streams of the LZH static-Huffman methods: bits are taken from and put
// into the byte stream most significant bit first.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lha {

// Reads bits from a byte source that is pulled in chunks. Past the end of
// the source it yields zero bits, as an encoder's final partial byte needs,
// but only for a few bytes: a stream that keeps reading beyond its end is
// damaged, and overrun() tells the decoder to stop.
class BitReader {
public:
    // The source fills the buffer and returns how many bytes it gave (0 at the end).
    using Source = std::function<std::size_t(std::uint8_t*, std::size_t)>;
    explicit BitReader(Source source);

    // Peeks at up to 25 bits.
    std::uint32_t peek(int n) {
        if (count_ < n) refill();
        return static_cast<std::uint32_t>(bits_ >> (64 - n));
    }
    void skip(int n) {
        if (count_ < n) refill();
        bits_ <<= n;
        count_ -= n;
    }
    std::uint32_t get(int n) {
        if (n == 0) return 0;
        std::uint32_t v = peek(n);
        skip(n);
        return v;
    }
    bool overrun() const { return padding_ > 16; }

private:
    void refill();

    Source source_;
    std::vector<std::uint8_t> chunk_;
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false;
    std::uint64_t bits_ = 0;  // left-aligned
    int count_ = 0;
    int padding_ = 0;  // zero bytes supplied past the end of the source
};

// Collects bits into a byte vector; the owner drains it as it grows.
class BitWriter {
public:
    void put(int n, std::uint32_t v) {
        // n <= 24
        acc_ = (acc_ << n) | (v & ((1u << n) - 1));
        count_ += n;
        while (count_ >= 8) {
            count_ -= 8;
            out.push_back(static_cast<std::uint8_t>(acc_ >> count_));
        }
    }
    // Pads the last byte with zero bits.
    void flush() {
        if (count_ > 0) put(8 - count_, 0);
    }
    std::vector<std::uint8_t> out;

private:
    std::uint64_t acc_ = 0;
    int count_ = 0;
};

}  // namespace lha
