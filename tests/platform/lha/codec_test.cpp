// The static-Huffman LZ codec: CRC-16, code lengths, and streams that go
// through the encoder and back, and damaged streams that must stop cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/lha/crc16.h"
#include "platform/lha/decoder.h"
#include "platform/lha/encoder.h"
#include "platform/lha/huffman.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes pack(const Bytes& data, std::size_t chunk = 100000) {
    Bytes out;
    lha::Lh5Encoder enc([&](const std::uint8_t* p, std::size_t n) {
        out.insert(out.end(), p, p + n);
        return true;
    });
    for (std::size_t i = 0; i < data.size(); i += chunk)
        EXPECT_TRUE(enc.write(data.data() + i, std::min(chunk, data.size() - i)));
    EXPECT_TRUE(enc.finish());
    EXPECT_EQ(enc.packedSize(), out.size());
    return out;
}

lha::DecodeResult unpack(lha::Method m, const Bytes& packed, std::uint64_t size, Bytes& out) {
    std::size_t at = 0;
    out.clear();
    return lha::decode(
        m,
        [&](std::uint8_t* p, std::size_t n) {
            std::size_t k = std::min(n, packed.size() - at);
            std::memcpy(p, packed.data() + at, k);
            at += k;
            return k;
        },
        size,
        [&](const std::uint8_t* p, std::size_t n) {
            out.insert(out.end(), p, p + n);
            return true;
        });
}

Bytes text(std::size_t n) {
    std::mt19937 r(7);
    const char* words[] = {"member ", "header ", "level ", "table ", "code ", "\r\n", "block ", "CRC "};
    Bytes out;
    while (out.size() < n) {
        const char* w = words[r() % 8];
        out.insert(out.end(), w, w + std::strlen(w));
    }
    out.resize(n);
    return out;
}

Bytes noise(std::size_t n, unsigned seed = 1) {
    std::mt19937 r(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(r());
    return out;
}

TEST(Crc16, MatchesTheArcCheckValue) {
    EXPECT_EQ(lha::Crc16::of("123456789", 9), 0xBB3D);
    // Slicing and the byte loop agree whatever the split.
    Bytes data = noise(1000);
    for (std::size_t split : {0u, 1u, 7u, 8u, 9u, 513u}) {
        lha::Crc16 c;
        c.update(data.data(), split);
        c.update(data.data() + split, data.size() - split);
        lha::Crc16 slow;
        for (auto b : data) slow.update(&b, 1);
        EXPECT_EQ(c.value(), slow.value()) << split;
    }
}

TEST(Huffman, LengthsStayWithinSixteenBitsAndFormAPrefixCode) {
    // Fibonacci frequencies make an unbounded tree 40 levels deep.
    std::vector<std::uint32_t> freq(40);
    freq[0] = freq[1] = 1;
    for (std::size_t i = 2; i < freq.size(); ++i) freq[i] = freq[i - 1] + freq[i - 2];
    std::vector<std::uint8_t> len = lha::codeLengths(freq);
    std::uint64_t kraft = 0;
    for (auto l : len) {
        ASSERT_GE(l, 1);
        ASSERT_LE(l, 16);
        kraft += std::uint64_t(1) << (16 - l);
    }
    EXPECT_EQ(kraft, 1u << 16);
    // A decoder built from them reads back every code.
    std::vector<std::uint16_t> codes = lha::canonicalCodes(len);
    lha::BitWriter w;
    for (std::size_t s = 0; s < len.size(); ++s) w.put(len[s], codes[s]);
    w.flush();
    std::size_t at = 0;
    lha::BitReader r([&](std::uint8_t* p, std::size_t n) {
        std::size_t k = std::min(n, w.out.size() - at);
        std::memcpy(p, w.out.data() + at, k);
        at += k;
        return k;
    });
    lha::HuffmanDecoder d;
    ASSERT_TRUE(d.build(len.data(), static_cast<int>(len.size()), 12));
    for (std::size_t s = 0; s < len.size(); ++s) EXPECT_EQ(d.decode(r), static_cast<int>(s));
}

TEST(Huffman, RejectsOversubscribedLengths) {
    std::uint8_t len[3] = {1, 1, 1};
    lha::HuffmanDecoder d;
    EXPECT_FALSE(d.build(len, 3, 8));
}

Bytes numberTable(int lines) {
    std::string t;
    for (int i = 1; i <= lines; ++i) t += std::to_string(i) + "\t" + std::to_string(i * 7919 % 10007) + "\n";
    return Bytes(t.begin(), t.end());
}

// Noise, then 8192 bytes copied from `distance` back: at 8192 every byte of
// the copy lies exactly one dictionary back, at 8193 one byte beyond it.
Bytes repeatFrom(std::size_t distance) {
    Bytes out = noise(12000, 3);
    Bytes copy(out.end() - distance, out.end() - distance + 8192);
    out.insert(out.end(), copy.begin(), copy.end());
    return out;
}

TEST(Lh5, RoundTrips) {
    struct Case {
        const char* what;
        Bytes data;
        std::size_t chunk;
    };
    Bytes mixed = text(200000);
    Bytes n = noise(70000, 9);
    mixed.insert(mixed.end(), n.begin(), n.end());
    const Case cases[] = {
        {"empty", {}, 777},
        {"one byte", {0x5C}, 777},
        {"two symbols", {1, 2, 1, 2, 1, 2, 1, 2}, 777},
        {"one long run (single-symbol tables)", Bytes(300000, 'A'), 777},
        {"repeat exactly 8192 bytes back", repeatFrom(8192), 777},
        {"repeat 8193 bytes back, past the dictionary", repeatFrom(8193), 777},
        {"number table", numberTable(30000), 4096},
        {"text then noise, many blocks", mixed, 777},
        {"noise: blocks of literals only, up to the 16-bit symbol count", noise(200000), 100000},
        {"text fed a byte at a time", text(40000), 1},
        {"text across many buffer refills", text(1500000), 65536},
    };
    for (const Case& c : cases) {
        Bytes packed = pack(c.data, c.chunk);
        Bytes back;
        ASSERT_EQ(unpack(lha::Method::Lh5, packed, c.data.size(), back), lha::DecodeResult::Ok) << c.what;
        EXPECT_TRUE(back == c.data) << c.what;
    }
}

TEST(Lh5, RepeatsBecomeMatches) {
    EXPECT_LT(pack(text(100000)).size(), 100000u / 3) << "text must compress";
    EXPECT_LT(pack(Bytes(300000, 'A')).size(), 300u);
    // The copy one dictionary back costs a few bytes, not its 8192.
    EXPECT_LT(pack(repeatFrom(8192)).size(), 12000u + 200);
    // Noise costs hardly more than itself (the caller stores it instead).
    EXPECT_LT(pack(noise(100000)).size(), 100000u + 200);
}

TEST(Lh5, DamagedStreamsStopWithoutReadingOn) {
    Bytes data = text(50000);
    Bytes packed = pack(data);
    Bytes back;
    // Cut short: the decoder must give up rather than invent data forever.
    Bytes cut(packed.begin(), packed.begin() + packed.size() / 2);
    EXPECT_NE(unpack(lha::Method::Lh5, cut, data.size(), back), lha::DecodeResult::Ok);
    EXPECT_LT(back.size(), data.size());
    // A stream of zeros: a block of no symbols.
    EXPECT_EQ(unpack(lha::Method::Lh7, Bytes(64, 0), 1000, back), lha::DecodeResult::Corrupt);
    // Garbage never crashes; it is either refused or decodes to something of the right size.
    for (unsigned seed = 0; seed < 200; ++seed) {
        Bytes g = noise(300, seed);
        lha::DecodeResult r = unpack(seed % 2 ? lha::Method::Lh6 : lha::Method::Lh5, g, 5000, back);
        if (r == lha::DecodeResult::Ok) {
            EXPECT_EQ(back.size(), 5000u);
        }
    }
}

}  // namespace
