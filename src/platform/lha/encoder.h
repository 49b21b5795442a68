#pragma once
// The -lh5- encoder: LZ77 over an 8 KB dictionary, written as blocks of
// static Huffman codes. Each stretch of input is parsed for the fewest bits
// under the codes of the stretch before, and stretches share a block while
// one block of them is smaller than two.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace lha {

class Lh5Encoder {
public:
    // `sink` receives the packed bytes as blocks complete; returning false stops.
    using Sink = std::function<bool(const std::uint8_t*, std::size_t)>;
    explicit Lh5Encoder(Sink sink);
    ~Lh5Encoder();

    bool write(const std::uint8_t* data, std::size_t size);
    bool finish();
    std::uint64_t packedSize() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace lha
