#pragma once
// The -lh5-, -lh6- and -lh7- decoder: LZSS over a sliding dictionary whose
// literals, match lengths and distances are coded with static Huffman tables
// sent at the start of each block.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/lha/bit_stream.h"
#include "platform/lha/method.h"

namespace lha {

// Receives the decoded bytes in order; returns false to stop (write failure).
using ByteSink = std::function<bool(const std::uint8_t*, std::size_t)>;

enum class DecodeResult { Ok, Corrupt, SinkFailed };

// Decodes exactly `originalSize` bytes of `method` from `source`.
DecodeResult decode(Method method, BitReader::Source source, std::uint64_t originalSize,
                    const ByteSink& sink);

}  // namespace lha
