// -lh1-: LZSS over a 4 KB dictionary. Literals and match lengths (3 to 60)
// share one adaptive Huffman tree that encoder and decoder update alike
// after every symbol; the upper 6 bits of a match position have a fixed
// code, the lower 6 bits follow as they are.
#include <cstring>

#include "platform/lha/decoder.h"
#include "platform/lha/huffman.h"

namespace lha {
namespace {

constexpr int MaxMatch = 60;
constexpr int Symbols = 256 + MaxMatch - 2;  // literals, then lengths 3..60
constexpr int Nodes = 2 * Symbols - 1;
constexpr int Root = Nodes - 1;
constexpr unsigned MaxFrequency = 0x8000;

// The tree as a list of nodes ordered by frequency, so that moving a node
// whose count grew past its neighbours keeps it a Huffman tree. child[]
// holds a node's first child (the second is the next node) or, for a leaf,
// its symbol plus Nodes.
class AdaptiveTree {
public:
    AdaptiveTree() {
        for (int i = 0; i < Symbols; ++i) {
            freq_[i] = 1;
            child_[i] = i + Nodes;
            parent_[i + Nodes] = i;
        }
        for (int i = 0, j = Symbols; j <= Root; i += 2, ++j) {
            freq_[j] = freq_[i] + freq_[i + 1];
            child_[j] = i;
            parent_[i] = parent_[i + 1] = j;
        }
        freq_[Nodes] = 0xFFFF;  // a sentinel above every count
        parent_[Root] = 0;
    }

    int decode(BitReader& in) {
        int c = child_[Root];
        while (c < Nodes) c = child_[c + static_cast<int>(in.get(1))];
        c -= Nodes;
        update(c);
        return c;
    }

private:
    void update(int symbol) {
        if (freq_[Root] == MaxFrequency) rebuild();
        int c = parent_[symbol + Nodes];
        do {
            unsigned k = ++freq_[c];
            int l = c + 1;
            if (k > freq_[l]) {
                while (k > freq_[++l]) {
                }
                --l;
                freq_[c] = freq_[l];
                freq_[l] = k;
                int i = child_[c];
                parent_[i] = l;
                if (i < Nodes) parent_[i + 1] = l;
                int j = child_[l];
                child_[l] = i;
                parent_[j] = c;
                if (j < Nodes) parent_[j + 1] = c;
                child_[c] = j;
                c = l;
            }
            c = parent_[c];
        } while (c != 0);
    }

    // Halves the counts and builds the tree again from its leaves.
    void rebuild() {
        int j = 0;
        for (int i = 0; i < Nodes; ++i)
            if (child_[i] >= Nodes) {
                freq_[j] = (freq_[i] + 1) / 2;
                child_[j] = child_[i];
                ++j;
            }
        for (int i = 0, n = Symbols; n < Nodes; i += 2, ++n) {
            unsigned f = freq_[i] + freq_[i + 1];
            int k = n - 1;
            while (f < freq_[k]) --k;
            ++k;
            std::memmove(freq_ + k + 1, freq_ + k, (n - k) * sizeof freq_[0]);
            freq_[k] = f;
            std::memmove(child_ + k + 1, child_ + k, (n - k) * sizeof child_[0]);
            child_[k] = i;
        }
        for (int i = 0; i < Nodes; ++i) {
            int k = child_[i];
            parent_[k] = i;
            if (k < Nodes) parent_[k + 1] = i;
        }
    }

    unsigned freq_[Nodes + 1];
    int child_[Nodes];
    int parent_[Nodes + Symbols];
};

// The fixed code of a position's upper 6 bits: one code of 3 bits, three
// of 4, eight of 5, twelve of 6, twenty-four of 7 and sixteen of 8.
HuffmanDecoder positionCode() {
    std::uint8_t lengths[64];
    int at = 0;
    const int counts[][2] = {{3, 1}, {4, 3}, {5, 8}, {6, 12}, {7, 24}, {8, 16}};
    for (const auto& c : counts)
        for (int k = 0; k < c[1]; ++k) lengths[at++] = static_cast<std::uint8_t>(c[0]);
    HuffmanDecoder d;
    d.build(lengths, 64, 8);
    return d;
}

}  // namespace

DecodeResult decodeLh1(BitReader& in, OutputWindow& out) {
    static const HuffmanDecoder positions = positionCode();
    AdaptiveTree tree;
    while (out.left() > 0) {
        if (in.overrun()) return DecodeResult::Corrupt;
        int c = tree.decode(in);
        if (c < 256) {
            if (!out.literal(static_cast<std::uint8_t>(c))) return out.failure();
        } else {
            int upper = positions.decode(in);
            std::size_t dist = (static_cast<std::size_t>(upper) << 6 | in.get(6)) + 1;
            if (!out.copy(dist, static_cast<std::size_t>(c - 253))) return out.failure();
        }
    }
    return DecodeResult::Ok;
}

}  // namespace lha
