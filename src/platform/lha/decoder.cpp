#include "platform/lha/decoder.h"

#include <cstring>
#include <vector>

#include "platform/lha/huffman.h"

namespace lha {
namespace {

constexpr int MaxMatch = 256;
constexpr int Threshold = 3;
constexpr int NC = 255 + MaxMatch + 2 - Threshold;  // literals and match lengths: 510
constexpr int NT = 19;                              // code-length codes
constexpr int CBits = 9, TBits = 5;

class Decoder {
public:
    Decoder(Method method, BitReader& in)
        : in_(in),
          dictBits_(dictionaryBits(method)),
          np_(dictBits_ + 1),
          pBits_(method == Method::Lh4 || method == Method::Lh5 ? 4 : 5) {}

    DecodeResult run(OutputWindow& out);

private:
    bool readBlockHeader();
    bool readPtLengths(int nn, int nbits, int special);
    bool readCLengths();

    BitReader& in_;
    int dictBits_, np_, pBits_;
    HuffmanDecoder c_, pt_;
    std::uint8_t cLen_[NC];
    std::uint8_t ptLen_[32];
};

bool Decoder::readPtLengths(int nn, int nbits, int special) {
    int n = static_cast<int>(in_.get(nbits));
    if (n == 0) {
        int c = static_cast<int>(in_.get(nbits));
        if (c >= nn) return false;
        pt_.buildSingle(c);
        return true;
    }
    if (n > nn) return false;
    int i = 0;
    while (i < n) {
        int c = static_cast<int>(in_.peek(3));
        if (c == 7) {
            // 111 followed by a run of ones ended by a zero: 7 plus the run.
            std::uint32_t look = in_.peek(16);
            std::uint32_t mask = 1u << 12;
            while (mask && (look & mask)) {
                mask >>= 1;
                ++c;
            }
            if (c > MaxCodeBits) return false;
            in_.skip(c - 3);
        } else {
            in_.skip(3);
        }
        ptLen_[i++] = static_cast<std::uint8_t>(c);
        if (i == special) {
            int zeros = static_cast<int>(in_.get(2));
            // Some encoders count the zeros past n; they are zeros anyway.
            if (i + zeros > nn) return false;
            while (zeros-- > 0) ptLen_[i++] = 0;
        }
    }
    while (i < nn) ptLen_[i++] = 0;
    return pt_.build(ptLen_, nn, 8);
}

bool Decoder::readCLengths() {
    int n = static_cast<int>(in_.get(CBits));
    if (n == 0) {
        int c = static_cast<int>(in_.get(CBits));
        if (c >= NC) return false;
        c_.buildSingle(c);
        return true;
    }
    if (n > NC) return false;
    int i = 0;
    while (i < n) {
        int c = pt_.decode(in_);
        if (c < 0) return false;
        if (c <= 2) {
            int run = c == 0 ? 1 : c == 1 ? static_cast<int>(in_.get(4)) + 3
                                          : static_cast<int>(in_.get(CBits)) + 20;
            if (i + run > NC) return false;
            std::memset(cLen_ + i, 0, run);
            i += run;
        } else {
            cLen_[i++] = static_cast<std::uint8_t>(c - 2);
        }
        if (in_.overrun()) return false;
    }
    if (i < NC) std::memset(cLen_ + i, 0, NC - i);
    return c_.build(cLen_, NC, 12);
}

bool Decoder::readBlockHeader() {
    return readPtLengths(NT, TBits, 3) && readCLengths() && readPtLengths(np_, pBits_, -1);
}

DecodeResult Decoder::run(OutputWindow& out) {
    unsigned blockLeft = 0;
    while (out.left() > 0) {
        if (blockLeft == 0) {
            blockLeft = in_.get(16);
            if (blockLeft == 0 || !readBlockHeader()) return DecodeResult::Corrupt;
        }
        --blockLeft;
        int c = c_.decode(in_);
        if (c < 0 || in_.overrun()) return DecodeResult::Corrupt;
        if (c < 256) {
            if (!out.literal(static_cast<std::uint8_t>(c))) return out.failure();
        } else {
            std::size_t len = static_cast<std::size_t>(c - 256 + Threshold);
            int p = pt_.decode(in_);
            if (p < 0) return DecodeResult::Corrupt;
            std::size_t dist = p == 0 ? 0 : (std::size_t(1) << (p - 1)) + in_.get(p - 1);
            if (!out.copy(dist + 1, len)) return out.failure();
        }
    }
    return DecodeResult::Ok;
}

}  // namespace

DecodeResult decodeStaticHuffman(Method method, BitReader& in, OutputWindow& out) {
    return Decoder(method, in).run(out);
}

bool canDecode(Method m) {
    switch (m) {
    case Method::Lh1:
    case Method::Lh4:
    case Method::Lh5:
    case Method::Lh6:
    case Method::Lh7:
    case Method::Lhx:
    case Method::Lz5:
    case Method::Lzs: return true;
    default: return false;
    }
}

DecodeResult decode(Method method, BitReader::Source source, std::uint64_t originalSize,
                    const ByteSink& sink) {
    if (!canDecode(method)) return DecodeResult::Corrupt;
    BitReader in(std::move(source));
    const std::size_t dict = method == Method::Lzs ? 2048
                             : method == Method::Lh1 || method == Method::Lz5
                                 ? 4096
                                 : std::size_t(1) << dictionaryBits(method);
    OutputWindow out(dict, originalSize, sink);
    // Older archivers start the dictionary filled with spaces, which a
    // stream may refer to; -lz5- has a pattern of its own.
    std::memset(out.history(), ' ', dict);
    DecodeResult r;
    switch (method) {
    case Method::Lh1: r = decodeLh1(in, out); break;
    case Method::Lzs: r = decodeLzs(in, out); break;
    case Method::Lz5: r = decodeLz5(in, out); break;
    default: r = decodeStaticHuffman(method, in, out); break;
    }
    if (r == DecodeResult::Ok && !out.finish()) r = DecodeResult::SinkFailed;
    return r;
}

}  // namespace lha
