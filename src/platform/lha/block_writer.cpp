#include "platform/lha/block_writer.h"

#include "platform/lha/huffman.h"

namespace lha {
namespace {

constexpr int NT = 19;
constexpr int CBits = 9, TBits = 5, PBits = 4;

// A table of fewer than two symbols is sent as "n = 0" and the symbol.
int soleSymbol(const std::vector<std::uint32_t>& freq) {
    int sole = 0, used = 0;
    for (std::size_t s = 0; s < freq.size(); ++s)
        if (freq[s]) {
            sole = static_cast<int>(s);
            ++used;
        }
    return used < 2 ? sole : -1;
}

template <class Put>
void putPtLengths(Put& put, const std::vector<std::uint8_t>& len, int nbits, int special) {
    int n = static_cast<int>(len.size());
    while (n > 0 && len[n - 1] == 0) --n;
    put(nbits, n);
    int i = 0;
    while (i < n) {
        int k = len[i++];
        if (k <= 6)
            put(3, k);
        else
            put(k - 3, (1u << (k - 3)) - 2);
        if (i == special) {
            while (i < 6 && i < n && len[i] == 0) ++i;
            put(2, i - 3);
        }
    }
}

// The T or the P table: a sole symbol as "n = 0" and the symbol, else the
// lengths themselves. Returns the lengths the symbols are coded with.
template <class Put>
std::vector<std::uint8_t> putPtTable(Put& put, const std::vector<std::uint32_t>& freq, int nbits, int special) {
    const int sole = soleSymbol(freq);
    if (sole >= 0) {
        put(nbits, 0);
        put(nbits, sole);
        return std::vector<std::uint8_t>(freq.size(), 0);
    }
    std::vector<std::uint8_t> len = codeLengths(freq);
    putPtLengths(put, len, nbits, special);
    return len;
}

// Code lengths are themselves coded with the T table: symbols 0-2 are runs
// of zeros, k + 2 is length k. Calls emit(t) for each T symbol and
// extra(n, v) for the bits that follow it.
template <class Emit, class Extra>
void codeCLengths(const std::vector<std::uint8_t>& cLen, int n, Emit emit, Extra extra) {
    for (int i = 0; i < n;) {
        int k = cLen[i++];
        if (k) {
            emit(k + 2);
            continue;
        }
        int run = 1;
        while (i < n && cLen[i] == 0) ++i, ++run;
        if (run <= 2) {
            for (int r = 0; r < run; ++r) emit(0);
        } else if (run <= 18) {
            emit(1);
            extra(4, run - 3);
        } else if (run == 19) {
            emit(0);
            emit(1);
            extra(4, 15);
        } else {
            emit(2);
            extra(CBits, run - 20);
        }
    }
}

// Sends the three tables; `c` and `p` receive the lengths the symbols use
// (all 0 for a table of one symbol, which then costs no bits per symbol).
template <class Put>
void putTables(Put& put, const BlockStats& stats, std::vector<std::uint8_t>& c, std::vector<std::uint8_t>& p) {
    put(16, static_cast<std::uint32_t>(stats.symbols));
    const int cSole = soleSymbol(stats.c);
    if (cSole >= 0) {
        c.assign(lh5::NC, 0);
        put(TBits, 0);
        put(TBits, 0);
        put(CBits, 0);
        put(CBits, cSole);
    } else {
        c = codeLengths(stats.c);
        int n = lh5::NC;
        while (n > 0 && c[n - 1] == 0) --n;
        std::vector<std::uint32_t> tFreq(NT, 0);
        codeCLengths(c, n, [&](int t) { tFreq[t]++; }, [](int, std::uint32_t) {});
        std::vector<std::uint8_t> tLen = putPtTable(put, tFreq, TBits, 3);
        std::vector<std::uint16_t> tCode = canonicalCodes(tLen);
        put(CBits, n);
        codeCLengths(c, n, [&](int t) { put(tLen[t], tCode[t]); }, [&](int bits, std::uint32_t v) { put(bits, v); });
    }
    p = putPtTable(put, stats.p, PBits, -1);
}

}  // namespace

void BlockStats::add(const BlockStats& o) {
    for (int i = 0; i < lh5::NC; ++i) c[i] += o.c[i];
    for (int i = 0; i < lh5::NP; ++i) p[i] += o.p[i];
    symbols += o.symbols;
}

void BlockStats::remove(const BlockStats& o) {
    for (int i = 0; i < lh5::NC; ++i) c[i] -= o.c[i];
    for (int i = 0; i < lh5::NP; ++i) p[i] -= o.p[i];
    symbols -= o.symbols;
}

BlockCodes::BlockCodes(const BlockStats& stats) {
    auto none = [](int, std::uint32_t) {};
    putTables(none, stats, c, p);
}

std::uint64_t blockBits(const BlockStats& stats) {
    std::uint64_t bits = 0;
    auto count = [&](int n, std::uint32_t) { bits += static_cast<std::uint64_t>(n); };
    std::vector<std::uint8_t> c, p;
    putTables(count, stats, c, p);
    for (int i = 0; i < lh5::NC; ++i) bits += std::uint64_t(stats.c[i]) * c[i];
    for (int i = 0; i < lh5::NP; ++i) bits += std::uint64_t(stats.p[i]) * (p[i] + lh5::extraBits(i));
    return bits;
}

void writeBlock(BitWriter& bits, const Symbol* symbols, std::size_t count, const BlockStats& stats) {
    auto put = [&](int n, std::uint32_t v) { bits.put(n, v); };
    std::vector<std::uint8_t> cLen, pLen;
    putTables(put, stats, cLen, pLen);
    const std::vector<std::uint16_t> cCode = canonicalCodes(cLen), pCode = canonicalCodes(pLen);
    for (std::size_t i = 0; i < count; ++i) {
        const Symbol s = symbols[i];
        bits.put(cLen[s.c], cCode[s.c]);
        if (s.c >= 256) {
            int pc = lh5::distanceClass(s.p + 1u);
            bits.put(pLen[pc], pCode[pc]);
            if (pc > 1) bits.put(pc - 1, s.p);
        }
    }
}

}  // namespace lha
