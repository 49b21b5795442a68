#include "platform/lha/huffman.h"

#include <algorithm>
#include <queue>

namespace lha {

void HuffmanDecoder::buildSingle(int symbol) {
    single_ = symbol;
}

bool HuffmanDecoder::build(const std::uint8_t* lengths, int symbols, int tableBits) {
    single_ = -1;
    tableBits_ = tableBits;
    std::uint32_t lenCount[MaxCodeBits + 1] = {};
    for (int s = 0; s < symbols; ++s) {
        if (lengths[s] > MaxCodeBits) return false;
        lenCount[lengths[s]]++;
    }
    lenCount[0] = 0;
    // Kraft sum in units of 2^-16: more than 2^16 means two codes collide.
    std::uint32_t kraft = 0;
    for (int l = 1; l <= MaxCodeBits; ++l) kraft += lenCount[l] << (MaxCodeBits - l);
    if (kraft > (1u << MaxCodeBits)) return false;

    std::uint32_t code = 0, index = 0;
    for (int l = 1; l <= MaxCodeBits; ++l) {
        first_[l] = code;
        count_[l] = lenCount[l];
        offset_[l] = index;
        index += lenCount[l];
        code = (code + lenCount[l]) << 1;
    }
    sorted_.assign(index, 0);
    std::uint32_t next[MaxCodeBits + 1];
    for (int l = 1; l <= MaxCodeBits; ++l) next[l] = offset_[l];
    for (int s = 0; s < symbols; ++s)
        if (lengths[s]) sorted_[next[lengths[s]]++] = static_cast<std::uint16_t>(s);

    table_.assign(std::size_t(1) << tableBits, 0);
    for (int l = 1; l <= tableBits; ++l) {
        for (std::uint32_t k = 0; k < count_[l]; ++k) {
            std::uint32_t c = first_[l] + k;
            std::uint16_t entry = static_cast<std::uint16_t>(sorted_[offset_[l] + k] << 5 | l);
            std::uint32_t from = c << (tableBits - l), to = (c + 1) << (tableBits - l);
            std::fill(table_.begin() + from, table_.begin() + to, entry);
        }
    }
    return true;
}

int HuffmanDecoder::decodeLong(BitReader& in) const {
    std::uint32_t v = in.peek(MaxCodeBits);
    for (int l = tableBits_ + 1; l <= MaxCodeBits; ++l) {
        std::uint32_t c = v >> (MaxCodeBits - l);
        if (c - first_[l] < count_[l]) {
            in.skip(l);
            return sorted_[offset_[l] + c - first_[l]];
        }
    }
    return -1;
}

std::vector<std::uint8_t> codeLengths(const std::vector<std::uint32_t>& freq, int maxBits) {
    const int n = static_cast<int>(freq.size());
    std::vector<std::uint8_t> lengths(n, 0);
    std::vector<int> used;
    for (int s = 0; s < n; ++s)
        if (freq[s]) used.push_back(s);
    if (used.size() < 2) return lengths;

    // Plain Huffman tree over the used symbols; nodes >= n are inner nodes.
    std::vector<std::uint64_t> weight(freq.begin(), freq.end());
    std::vector<int> parent(n, -1);
    using Item = std::pair<std::uint64_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    for (int s : used) heap.push({weight[s], s});
    while (heap.size() > 1) {
        Item a = heap.top();
        heap.pop();
        Item b = heap.top();
        heap.pop();
        int node = static_cast<int>(weight.size());
        weight.push_back(a.first + b.first);
        parent.push_back(-1);
        parent[a.second] = node;
        parent[b.second] = node;
        heap.push({a.first + b.first, node});
    }
    std::vector<int> depth(weight.size(), 0);
    for (int node = static_cast<int>(weight.size()) - 2; node >= 0; --node)
        if (parent[node] >= 0) depth[node] = depth[parent[node]] + 1;

    // Limit the depth: count the leaves per length with the deep ones moved
    // to maxBits, then restore the Kraft sum by lengthening shorter codes.
    std::vector<std::uint32_t> perLength(maxBits + 1, 0);
    for (int s : used) perLength[std::min(depth[s], maxBits)]++;
    std::uint64_t kraft = 0;
    for (int l = 1; l <= maxBits; ++l) kraft += std::uint64_t(perLength[l]) << (maxBits - l);
    while (kraft > (std::uint64_t(1) << maxBits)) {
        perLength[maxBits]--;
        for (int l = maxBits - 1; l >= 1; --l) {
            if (perLength[l]) {
                perLength[l]--;
                perLength[l + 1] += 2;
                break;
            }
        }
        kraft--;
    }
    // Hand the lengths out again: the most frequent symbols get the shortest.
    std::stable_sort(used.begin(), used.end(),
                     [&](int a, int b) { return freq[a] > freq[b]; });
    std::size_t k = 0;
    for (int l = 1; l <= maxBits; ++l)
        for (std::uint32_t i = 0; i < perLength[l]; ++i) lengths[used[k++]] = static_cast<std::uint8_t>(l);
    return lengths;
}

std::vector<std::uint16_t> canonicalCodes(const std::vector<std::uint8_t>& lengths) {
    std::uint32_t lenCount[MaxCodeBits + 2] = {};
    for (auto l : lengths) lenCount[l]++;
    lenCount[0] = 0;
    std::uint32_t next[MaxCodeBits + 2] = {};
    std::uint32_t code = 0;
    for (int l = 1; l <= MaxCodeBits; ++l) {
        next[l] = code;
        code = (code + lenCount[l]) << 1;
    }
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s]) codes[s] = static_cast<std::uint16_t>(next[lengths[s]]++);
    return codes;
}

}  // namespace lha
