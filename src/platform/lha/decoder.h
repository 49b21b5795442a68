#pragma once
// The decoders of the LZ methods: -lh1- to -lh7-, -lhx-, -lz5- and -lzs-.
#include <cstdint>

#include "platform/lha/bit_stream.h"
#include "platform/lha/method.h"
#include "platform/lha/output_window.h"

namespace lha {

// Whether `decode` knows the method (the stored ones need no decoding).
bool canDecode(Method method);

// Decodes exactly `originalSize` bytes of `method` from `source`.
DecodeResult decode(Method method, BitReader::Source source, std::uint64_t originalSize,
                    const ByteSink& sink);

// The decoders behind `decode`, one per family of methods.
DecodeResult decodeStaticHuffman(Method method, BitReader& in, OutputWindow& out);
DecodeResult decodeLh1(BitReader& in, OutputWindow& out);
DecodeResult decodeLzs(BitReader& in, OutputWindow& out);
DecodeResult decodeLz5(BitReader& in, OutputWindow& out);

}  // namespace lha
