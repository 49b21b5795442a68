#include "platform/lha/match_finder.h"

#include <algorithm>
#include <cstring>

namespace lha {
namespace {

template <int Bits>
std::uint32_t hash3(const std::uint8_t* b) {
    std::uint32_t v = (std::uint32_t(b[0]) << 16) | (std::uint32_t(b[1]) << 8) | b[2];
    return (v * 2654435761u) >> (32 - Bits);
}

// Length of the common prefix of a and b, from `len` up to `limit`; both may
// be read up to 8 bytes past `limit`.
std::uint32_t extend(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t len, std::uint32_t limit) {
    while (len < limit) {
        std::uint64_t x, y;
        std::memcpy(&x, a + len, 8);
        std::memcpy(&y, b + len, 8);
        if (x != y) return std::min(limit, len + static_cast<std::uint32_t>(__builtin_ctzll(x ^ y) >> 3));
        len += 8;
    }
    return limit;
}

}  // namespace

void MatchFinder::reset() {
    std::fill(head_.begin(), head_.end(), 0);
    std::fill(children_.begin(), children_.end(), 0);
    base_ = 0;
}

void MatchFinder::shift(std::uint32_t by) {
    auto move = [by](std::uint32_t& v) { v = v > by ? v - by : 0; };
    std::for_each(head_.begin(), head_.end(), move);
    std::for_each(children_.begin(), children_.end(), move);
    base_ += by;
}

template <bool Report>
std::uint32_t MatchFinder::walk(const std::uint8_t* data, std::uint32_t p, std::uint32_t limit,
                                std::vector<Match>* out) {
    const std::uint8_t* cur = data + p;
    std::uint32_t& root = head_[hash3<HashBits>(cur)];
    std::uint32_t node = root;
    root = p + 1;
    std::uint32_t* pair = &children_[2 * ((p + base_) & (Cycle - 1))];
    // Where the next node met that sorts below (above) this string hangs,
    // and how long a prefix everything on that side shares with it.
    std::uint32_t* smaller = &pair[0];
    std::uint32_t* greater = &pair[1];
    std::uint32_t lenSmaller = 0, lenGreater = 0;
    std::uint32_t best = 2;
    for (int depth = Depth;; --depth) {
        if (node == 0 || depth == 0 || p - (node - 1) > Window) {
            *smaller = *greater = 0;
            return best;
        }
        const std::uint32_t q = node - 1;
        std::uint32_t* next = &children_[2 * ((q + base_) & (Cycle - 1))];
        const std::uint8_t* m = data + q;
        std::uint32_t len = std::min(lenSmaller, lenGreater);
        if (m[len] == cur[len]) {
            len = extend(cur, m, len + 1, limit);
            if (len > best) {
                best = len;
                if (Report) out->push_back({static_cast<std::uint16_t>(len), static_cast<std::uint16_t>(p - q)});
            }
            if (len == limit) {
                // The same string: it leaves the tree and this one takes its children.
                *smaller = next[0];
                *greater = next[1];
                return best;
            }
        }
        if (m[len] < cur[len]) {
            *smaller = node;
            smaller = &next[1];
            node = *smaller;
            lenSmaller = len;
        } else {
            *greater = node;
            greater = &next[0];
            node = *greater;
            lenGreater = len;
        }
    }
}

std::uint32_t MatchFinder::find(const std::uint8_t* data, std::uint32_t p, std::uint32_t limit,
                                std::vector<Match>& out) {
    return walk<true>(data, p, limit, &out);
}

void MatchFinder::skip(const std::uint8_t* data, std::uint32_t p, std::uint32_t limit) {
    walk<false>(data, p, limit, nullptr);
}

}  // namespace lha
