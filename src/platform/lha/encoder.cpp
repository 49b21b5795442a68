#include "platform/lha/encoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/lha/bit_stream.h"
#include "platform/lha/block_writer.h"
#include "platform/lha/match_finder.h"

namespace lha {
namespace {

using lh5::MaxMatch;
using lh5::MinMatch;
using lh5::NC;
using lh5::NP;

constexpr std::uint32_t Window = MatchFinder::Window;
constexpr std::uint32_t Stretch = 1u << 14;  // positions parsed together; a block gathers one or more
constexpr std::uint32_t BufferSize = 1u << 18;
constexpr std::uint32_t Slack = 16;        // zero bytes past the data that word compares may read
constexpr std::uint32_t NiceLength = 64;   // a match this long is taken without searching inside it
// Every few stretches the parse also starts afresh, from prices where only
// long matches pay: the prices of the last stretch can hold the parse in a
// habit (say, of short matches) that a fresh start shows to cost more.
constexpr int FreshStartEvery = 4;
constexpr std::uint32_t FreshStartMatch = 8;
constexpr int FirstStretchPasses = 4;

// What each symbol costs in bits under one set of code lengths. A symbol the
// codes leave out is priced a little above the dearest one: it may still pay.
struct Prices {
    std::uint32_t c[NC];
    std::uint32_t p[NP];

    Prices(const BlockCodes& codes, const BlockStats& stats) {
        fill(c, NC, codes.c, stats.c);
        fill(p, NP, codes.p, stats.p);
        for (int i = 0; i < NP; ++i) p[i] += lh5::extraBits(i);
    }

private:
    static void fill(std::uint32_t* out, int n, const std::vector<std::uint8_t>& len,
                     const std::vector<std::uint32_t>& freq) {
        std::uint32_t longest = 0;
        for (int i = 0; i < n; ++i) longest = std::max<std::uint32_t>(longest, len[i]);
        for (int i = 0; i < n; ++i) out[i] = freq[i] ? len[i] : longest + 2;
    }
};

}  // namespace

struct Lh5Encoder::State {
    Sink sink;
    std::uint64_t packed = 0;
    bool failed = false;

    std::vector<std::uint8_t> buf = std::vector<std::uint8_t>(BufferSize + Slack, 0);
    std::uint32_t end = 0;  // bytes in buf
    std::uint32_t pos = 0;  // next position to encode
    MatchFinder finder;

    // The stretch being parsed: the matches of each position.
    std::vector<Match> matches;
    std::vector<std::uint32_t> firstMatch;  // per position, into matches; one more at the end
    // The parse: cheapest price of reaching each position, and the last step there.
    std::vector<std::uint32_t> price;
    std::vector<std::uint32_t> step;  // distance << 16 | length; length 1 is a literal
    std::vector<Symbol> symbols, best;
    BitWriter bits;
    BlockStats previous;  // of the last stretch parsed
    unsigned stretches = 0;
    // The block being gathered: the stretches parsed since the last one was written.
    std::vector<Symbol> open;
    BlockStats openStats;
    std::uint64_t openBits = 0;

    void findMatches(std::uint32_t from, std::uint32_t to) {
        matches.clear();
        firstMatch.assign(to - from + 1, 0);
        std::uint32_t skipTo = from;
        for (std::uint32_t p = from; p < to; ++p) {
            firstMatch[p - from] = static_cast<std::uint32_t>(matches.size());
            const std::uint32_t limit = std::min(MaxMatch, end - p);
            if (limit < MinMatch) continue;
            if (p < skipTo) {
                finder.skip(buf.data(), p, limit);
                continue;
            }
            const std::uint32_t longest = finder.find(buf.data(), p, limit, matches);
            if (longest >= NiceLength) skipTo = p + longest;
        }
        firstMatch[to - from] = static_cast<std::uint32_t>(matches.size());
    }

    // The statistics of taking the longest match wherever it is at least
    // `shortest` long: the prices of a fresh start.
    BlockStats greedyStats(std::uint32_t from, std::uint32_t to, std::uint32_t shortest) const {
        BlockStats stats;
        for (std::uint32_t i = 0; i < to - from;) {
            std::uint32_t a = firstMatch[i], b = firstMatch[i + 1];
            std::uint32_t len = a < b ? std::min<std::uint32_t>(matches[b - 1].length, to - from - i) : 0;
            if (len >= shortest) {
                stats.add({static_cast<std::uint16_t>(256 + len - MinMatch),
                           static_cast<std::uint16_t>(matches[b - 1].distance - 1)});
                i += len;
            } else {
                stats.add({buf[from + i], 0});
                ++i;
            }
        }
        return stats;
    }

    // The cheapest parse of [from, to) under `prices` into `symbols`.
    void parse(std::uint32_t from, std::uint32_t to, const Prices& prices) {
        const std::uint32_t n = to - from;
        price.assign(n + 1, UINT32_MAX);
        step.resize(n + 1);
        price[0] = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t here = price[i];
            const std::uint32_t lit = here + prices.c[buf[from + i]];
            if (lit < price[i + 1]) {
                price[i + 1] = lit;
                step[i + 1] = 1;
            }
            const std::uint32_t a = firstMatch[i], b = firstMatch[i + 1];
            if (a == b) continue;
            // For each length the cheapest distance among the matches that reach it.
            const std::uint32_t top = std::min<std::uint32_t>(matches[b - 1].length, n - i);
            std::uint32_t cheapest = 0, cheapestPrice = UINT32_MAX;
            std::uint32_t len = top;
            for (std::uint32_t k = b; k-- > a && len >= MinMatch;) {
                const Match m = matches[k];
                const std::uint32_t dp = prices.p[lh5::distanceClass(m.distance)];
                if (dp < cheapestPrice) {
                    cheapestPrice = dp;
                    cheapest = m.distance;
                }
                const std::uint32_t below = std::max<std::uint32_t>(k > a ? matches[k - 1].length : 0, MinMatch - 1);
                const std::uint32_t* lengthPrice = prices.c + 256 - MinMatch;
                const std::uint32_t base = here + cheapestPrice;
                std::uint32_t* target = price.data() + i;
                std::uint32_t* targetStep = step.data() + i;
                for (; len > below; --len) {
                    const std::uint32_t cost = base + lengthPrice[len];
                    const bool better = cost < target[len];
                    target[len] = better ? cost : target[len];
                    targetStep[len] = better ? (cheapest << 16 | len) : targetStep[len];
                }
            }
        }
        symbols.clear();
        for (std::uint32_t i = n; i > 0;) {
            const std::uint32_t l = step[i] & 0xFFFF;
            if (l == 1)
                symbols.push_back({buf[from + i - 1], 0});
            else
                symbols.push_back({static_cast<std::uint16_t>(256 + l - MinMatch),
                                   static_cast<std::uint16_t>((step[i] >> 16) - 1)});
            i -= l;
        }
        std::reverse(symbols.begin(), symbols.end());
    }

    void encodeStretch(std::uint32_t to) {
        const std::uint32_t from = pos;
        findMatches(from, to);
        BlockStats bestStats;
        std::uint64_t bestBits = UINT64_MAX;
        // Parses the stretch with the prices of `stats`; keeps the parse when it is the smallest yet.
        auto attempt = [&](const BlockStats& stats) {
            parse(from, to, Prices(BlockCodes(stats), stats));
            BlockStats got;
            for (const Symbol& s : symbols) got.add(s);
            const std::uint64_t size = blockBits(got);
            if (size >= bestBits) return false;
            bestBits = size;
            bestStats = got;
            best.swap(symbols);
            return true;
        };
        if (previous.symbols) {
            attempt(previous);
            if (++stretches % FreshStartEvery == 0) attempt(greedyStats(from, to, FreshStartMatch));
        } else {
            // The first stretch (the whole of a small file) has no prices to
            // go on: several starts, then the best parse priced by itself
            // until that stops paying.
            attempt(greedyStats(from, to, FreshStartMatch));
            attempt(greedyStats(from, to, MinMatch));
            for (int pass = 0; pass < FirstStretchPasses && attempt(BlockStats(bestStats)); ++pass) {
            }
        }
        previous = bestStats;
        // The new stretch joins the block still open when one block of both is smaller.
        if (!open.empty() && open.size() + best.size() <= lh5::MaxBlockSymbols) {
            BlockStats joined = openStats;
            joined.add(bestStats);
            const std::uint64_t joinedBits = blockBits(joined);
            if (joinedBits <= openBits + bestBits) {
                open.insert(open.end(), best.begin(), best.end());
                openStats = joined;
                openBits = joinedBits;
                pos = to;
                return;
            }
        }
        closeBlock();
        open.swap(best);
        openStats = bestStats;
        openBits = bestBits;
        pos = to;
    }

    void closeBlock() {
        if (open.empty()) return;
        writeBlock(bits, open.data(), open.size(), openStats);
        open.clear();
        drain();
    }

    void drain() {
        if (bits.out.empty()) return;
        packed += bits.out.size();
        if (!failed && !sink(bits.out.data(), bits.out.size())) failed = true;
        bits.out.clear();
    }

    // Drops what lies more than a window before pos.
    void slide() {
        const std::uint32_t drop = pos > Window ? pos - Window : 0;
        std::memmove(buf.data(), buf.data() + drop, end - drop);
        finder.shift(drop);
        pos -= drop;
        end -= drop;
    }

    bool write(const std::uint8_t* data, std::size_t size) {
        while (size > 0 && !failed) {
            if (end == BufferSize) slide();
            const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(BufferSize - end, size));
            std::memcpy(buf.data() + end, data, n);
            end += n;
            std::memset(buf.data() + end, 0, Slack);
            data += n;
            size -= n;
            while (!failed && end - pos >= Stretch + MaxMatch) encodeStretch(pos + Stretch);
        }
        return !failed;
    }

    bool finish() {
        while (!failed && pos < end) encodeStretch(std::min(end, pos + Stretch));
        closeBlock();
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
