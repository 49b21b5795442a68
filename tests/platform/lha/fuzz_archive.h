#pragma once
// The archive reader's fuzz target: everything a damaged archive reaches
// (headers, listing, data decoding) on bytes in memory.
#include <cstddef>
#include <cstdint>

void fuzzArchive(const std::uint8_t* data, std::size_t size);
