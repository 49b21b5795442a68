#include "platform/lha/encoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/lha/bit_stream.h"
#include "platform/lha/huffman.h"

namespace lha {
namespace {

constexpr std::uint32_t DictBits = 13;
constexpr std::uint32_t Dict = 1u << DictBits;
constexpr std::uint32_t MaxMatch = 256;
constexpr std::uint32_t MinMatch = 3;
constexpr int NC = 255 + MaxMatch + 2 - MinMatch;
constexpr int NT = 19;
constexpr int NP = DictBits + 1;
constexpr int CBits = 9, TBits = 5, PBits = 4;

constexpr int HashBits = 15;
constexpr std::uint32_t PrevSize = 1u << 16;  // > Dict: live chain links are never overwritten
constexpr std::uint32_t BufferSize = 1u << 18;
constexpr std::uint32_t Slack = 16;  // bytes past the data that word compares may read
constexpr std::size_t BlockSymbols = 0x4000;

// How hard the match search tries; measured on mixed corpora.
constexpr int MaxChain = 96;
constexpr std::uint32_t NiceMatch = 128;
constexpr std::uint32_t LazyLimit = 48;  // a match this long is taken without looking further
constexpr std::uint32_t FarShortMatch = 4096;  // a 3-byte match this far costs more than literals

int bitLength(std::uint32_t v) {
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

}  // namespace

struct Lh5Encoder::State {
    Sink sink;
    std::uint64_t packed = 0;
    bool failed = false;

    std::vector<std::uint8_t> buf = std::vector<std::uint8_t>(BufferSize + Slack, 0);
    std::uint32_t bufStart = 0;  // position of buf[0] in the input
    std::uint32_t end = 0;       // position after the last byte received
    std::uint32_t pos = 0;       // next position to encode
    std::uint32_t inserted = 0;  // positions below this are in the hash chains
    std::vector<std::uint32_t> head = std::vector<std::uint32_t>(1u << HashBits, 0);  // pos + 1
    std::vector<std::uint32_t> prev = std::vector<std::uint32_t>(PrevSize, 0);

    // Lazy matching: a match found at pos - 1 waits for the one at pos.
    bool pending = false;
    std::uint32_t pendingLen = 0, pendingDist = 0;

    struct Symbol {
        std::uint16_t c;  // literal byte, or 256 + length - 3
        std::uint16_t p;  // distance - 1 for a match
    };
    std::vector<Symbol> symbols;
    BitWriter bits;

    const std::uint8_t* at(std::uint32_t p) const { return buf.data() + (p - bufStart); }

    std::uint32_t hashAt(std::uint32_t p) const {
        const std::uint8_t* b = at(p);
        std::uint32_t v = (std::uint32_t(b[0]) << 16) | (std::uint32_t(b[1]) << 8) | b[2];
        return (v * 2654435761u) >> (32 - HashBits);
    }

    void insert(std::uint32_t p) {
        std::uint32_t h = hashAt(p);
        prev[p & (PrevSize - 1)] = head[h];
        head[h] = p + 1;
    }

    // Longest match for `p` among earlier positions; returns its length (0
    // when below the minimum) and sets dist.
    std::uint32_t longestMatch(std::uint32_t p, std::uint32_t beat, std::uint32_t& dist) const {
        std::uint32_t maxLen = std::min<std::uint32_t>(MaxMatch, end - p);
        if (maxLen < MinMatch) return 0;
        std::uint32_t best = std::max<std::uint32_t>(beat, MinMatch - 1);
        std::uint32_t bestLen = 0;
        std::uint32_t limit = p > Dict ? p - Dict : 0;
        const std::uint8_t* cur = at(p);
        std::uint32_t link = prev[p & (PrevSize - 1)];
        int chain = beat >= 32 ? MaxChain / 4 : MaxChain;
        while (link && chain-- > 0) {
            std::uint32_t cand = link - 1;
            if (cand < limit || cand >= p) break;
            const std::uint8_t* m = at(cand);
            link = prev[cand & (PrevSize - 1)];
            if (best < maxLen && (m[best] != cur[best] || m[0] != cur[0] || m[1] != cur[1])) continue;
            std::uint32_t len = 0;
            while (len < maxLen) {
                std::uint64_t a, b;
                std::memcpy(&a, cur + len, 8);
                std::memcpy(&b, m + len, 8);
                std::uint64_t x = a ^ b;
                if (x) {
                    len += static_cast<std::uint32_t>(__builtin_ctzll(x) >> 3);
                    break;
                }
                len += 8;
            }
            if (len > maxLen) len = maxLen;
            if (len > best) {
                best = len;
                bestLen = len;
                dist = p - cand;
                if (len >= NiceMatch || len == maxLen) break;
            }
        }
        if (bestLen == MinMatch && dist > FarShortMatch) return 0;
        return bestLen;
    }

    void literal(std::uint8_t c) { push({c, 0}); }
    void match(std::uint32_t len, std::uint32_t dist) {
        push({static_cast<std::uint16_t>(256 + len - MinMatch), static_cast<std::uint16_t>(dist - 1)});
    }
    void push(Symbol s) {
        symbols.push_back(s);
        if (symbols.size() >= BlockSymbols) sendBlock();
    }

    // Skips over a match: its positions enter the chains as they pass.
    void advance(std::uint32_t to) {
        std::uint32_t hashable = end >= 2 ? end - 2 : 0;
        for (std::uint32_t p = std::max(inserted, pos); p < to && p < hashable; ++p) insert(p);
        inserted = std::max(inserted, std::min(to, hashable));
        pos = to;
    }

    // Encodes the positions whose lookahead is complete (all of them at the end).
    void process(bool final) {
        std::uint32_t stop = final ? end : (end > MaxMatch ? end - MaxMatch : 0);
        std::uint32_t hashable = end >= 2 ? end - 2 : 0;
        while (pos < stop) {
            std::uint32_t dist = 0, len = 0;
            if (pos < hashable) {
                if (inserted <= pos) {
                    insert(pos);
                    inserted = pos + 1;
                }
                if (!pending || pendingLen < LazyLimit) len = longestMatch(pos, pending ? pendingLen : 0, dist);
            }
            if (pending) {
                if (len > pendingLen) {
                    literal(*at(pos - 1));  // the later, longer match wins
                    pendingLen = len;
                    pendingDist = dist;
                    advance(pos + 1);
                } else {
                    match(pendingLen, pendingDist);
                    pending = false;
                    advance(pos - 1 + pendingLen);
                }
            } else if (len >= MinMatch) {
                if (len >= LazyLimit) {
                    match(len, dist);
                    advance(pos + len);
                } else {
                    pending = true;
                    pendingLen = len;
                    pendingDist = dist;
                    advance(pos + 1);
                }
            } else {
                literal(*at(pos));
                advance(pos + 1);
            }
        }
        if (final && pending) {
            match(pendingLen, pendingDist);
            pending = false;
        }
    }

    void writePtLengths(const std::vector<std::uint8_t>& len, int nbits, int special) {
        int n = static_cast<int>(len.size());
        while (n > 0 && len[n - 1] == 0) --n;
        bits.put(nbits, n);
        int i = 0;
        while (i < n) {
            int k = len[i++];
            if (k <= 6)
                bits.put(3, k);
            else
                bits.put(k - 3, (1u << (k - 3)) - 2);
            if (i == special) {
                while (i < 6 && i < n && len[i] == 0) ++i;
                bits.put(2, i - 3);
            }
        }
    }

    // A table of fewer than two symbols is sent as "n = 0" and the symbol.
    static int soleSymbol(const std::vector<std::uint32_t>& freq) {
        int sole = 0, used = 0;
        for (std::size_t s = 0; s < freq.size(); ++s)
            if (freq[s]) {
                sole = static_cast<int>(s);
                ++used;
            }
        return used < 2 ? sole : -1;
    }

    // The code lengths of the T or the P table, sent: a sole symbol as
    // "n = 0" and the symbol, else the lengths themselves.
    std::vector<std::uint8_t> sendPtTable(const std::vector<std::uint32_t>& freq, int nbits, int special) {
        std::vector<std::uint8_t> len = codeLengths(freq);
        const int sole = soleSymbol(freq);
        if (sole >= 0) {
            len.assign(freq.size(), 0);
            bits.put(nbits, 0);
            bits.put(nbits, sole);
        } else {
            writePtLengths(len, nbits, special);
        }
        return len;
    }

    void sendBlock() {
        if (symbols.empty()) return;
        std::vector<std::uint32_t> cFreq(NC, 0), pFreq(NP, 0);
        for (const Symbol& s : symbols) {
            cFreq[s.c]++;
            if (s.c >= 256) pFreq[bitLength(s.p)]++;
        }
        bits.put(16, static_cast<std::uint32_t>(symbols.size()));

        std::vector<std::uint8_t> cLen = codeLengths(cFreq);
        int cSole = soleSymbol(cFreq);
        if (cSole >= 0) {
            cLen.assign(NC, 0);
            bits.put(TBits, 0);
            bits.put(TBits, 0);
            bits.put(CBits, 0);
            bits.put(CBits, cSole);
        } else {
            int n = NC;
            while (n > 0 && cLen[n - 1] == 0) --n;
            // Code lengths are themselves coded: 0-2 are runs of zeros, k + 2 is length k.
            std::vector<std::uint32_t> tFreq(NT, 0);
            for (int i = 0; i < n;) {
                int k = cLen[i++];
                if (k) {
                    tFreq[k + 2]++;
                    continue;
                }
                int run = 1;
                while (i < n && cLen[i] == 0) ++i, ++run;
                if (run <= 2)
                    tFreq[0] += run;
                else if (run <= 18)
                    tFreq[1]++;
                else if (run == 19)
                    tFreq[0]++, tFreq[1]++;
                else
                    tFreq[2]++;
            }
            std::vector<std::uint8_t> tLen = sendPtTable(tFreq, TBits, 3);
            std::vector<std::uint16_t> tCode = canonicalCodes(tLen);
            auto putT = [&](int sym) { bits.put(tLen[sym], tCode[sym]); };
            bits.put(CBits, n);
            for (int i = 0; i < n;) {
                int k = cLen[i++];
                if (k) {
                    putT(k + 2);
                    continue;
                }
                int run = 1;
                while (i < n && cLen[i] == 0) ++i, ++run;
                if (run <= 2) {
                    for (int r = 0; r < run; ++r) putT(0);
                } else if (run <= 18) {
                    putT(1);
                    bits.put(4, run - 3);
                } else if (run == 19) {
                    putT(0);
                    putT(1);
                    bits.put(4, 15);
                } else {
                    putT(2);
                    bits.put(CBits, run - 20);
                }
            }
        }
        std::vector<std::uint8_t> pLen = sendPtTable(pFreq, PBits, -1);
        std::vector<std::uint16_t> cCode = canonicalCodes(cLen), pCode = canonicalCodes(pLen);
        for (const Symbol& s : symbols) {
            bits.put(cLen[s.c], cCode[s.c]);
            if (s.c >= 256) {
                int pc = bitLength(s.p);
                bits.put(pLen[pc], pCode[pc]);
                if (pc > 1) bits.put(pc - 1, s.p);
            }
        }
        symbols.clear();
        drain();
    }

    void drain() {
        if (bits.out.empty()) return;
        packed += bits.out.size();
        if (!failed && !sink(bits.out.data(), bits.out.size())) failed = true;
        bits.out.clear();
    }

    bool write(const std::uint8_t* data, std::size_t size) {
        while (size > 0 && !failed) {
            // Keep the dictionary (and the byte of a pending match) before pos.
            std::uint32_t keep = pos > Dict + 1 ? pos - Dict - 1 : 0;
            if (end - bufStart == BufferSize) {
                std::uint32_t drop = keep - bufStart;
                std::memmove(buf.data(), buf.data() + drop, end - keep);
                bufStart = keep;
            }
            std::uint32_t room = BufferSize - (end - bufStart);
            std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(room, size));
            std::memcpy(buf.data() + (end - bufStart), data, n);
            std::memset(buf.data() + (end - bufStart) + n, 0, Slack);
            end += n;
            data += n;
            size -= n;
            process(false);
        }
        return !failed;
    }

    bool finish() {
        process(true);
        sendBlock();
        bits.flush();
        drain();
        return !failed;
    }
};

Lh5Encoder::Lh5Encoder(Sink sink) : s_(std::make_unique<State>()) { s_->sink = std::move(sink); }
Lh5Encoder::~Lh5Encoder() = default;
bool Lh5Encoder::write(const std::uint8_t* data, std::size_t size) { return s_->write(data, size); }
bool Lh5Encoder::finish() { return s_->finish(); }
std::uint64_t Lh5Encoder::packedSize() const { return s_->packed; }

}  // namespace lha
