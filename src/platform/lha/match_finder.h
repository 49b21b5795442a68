#pragma once
// Match search over the -lh5- dictionary: a binary search tree of the
// strings that start at the last 8 KB of positions, one tree per hash of
// their first three bytes. Searching a position inserts it, and the walk down
// its tree meets the earlier strings in order of growing common length, so
// one search yields, for every match length it reaches, a near distance.
#include <cstdint>
#include <vector>

namespace lha {

struct Match {
    std::uint16_t length;
    std::uint16_t distance;  // 1 .. window
};

class MatchFinder {
public:
    static constexpr std::uint32_t Window = 1u << 13;

    // `data` is the buffer positions index into; it must hold `limit` bytes
    // past every position searched.
    void reset();
    // Appends to `out` the matches of the position `p` (in increasing length,
    // each longer than the last, none shorter than three bytes) and inserts
    // it; `limit` bounds their length. Returns the longest length found.
    std::uint32_t find(const std::uint8_t* data, std::uint32_t p, std::uint32_t limit, std::vector<Match>& out);
    // Inserts `p` without reporting matches.
    void skip(const std::uint8_t* data, std::uint32_t p, std::uint32_t limit);
    // The buffer dropped its first `by` bytes: positions move down with it.
    void shift(std::uint32_t by);

private:
    template <bool Report>
    std::uint32_t walk(const std::uint8_t* data, std::uint32_t p, std::uint32_t limit, std::vector<Match>* out);

    static constexpr int HashBits = 14;  // more buys nothing: collisions only share a tree
    static constexpr std::uint32_t Cycle = 2 * Window;  // slots of tree nodes, by position
    static constexpr int Depth = 64;                    // tree nodes visited per search at most

    // Positions are stored plus one: 0 is "none". A node's slot is its
    // position plus base_, which keeps the slots in place when positions shift.
    std::uint32_t base_ = 0;
    std::vector<std::uint32_t> head_ = std::vector<std::uint32_t>(1u << HashBits, 0);
    std::vector<std::uint32_t> children_ = std::vector<std::uint32_t>(2 * Cycle, 0);  // per slot: the smaller, the greater subtree
};

}  // namespace lha
