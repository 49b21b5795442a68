// The fuzz target. fuzz_corpus_test.cpp runs it over a small corpus in every
// ordinary build; fuzz/run.sh makes it libFuzzer's entry point.
#include "fuzz_archive.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/lha/archive_reader.h"
#include "platform/lha/listing.h"
#include "memory_input.h"

namespace {

// Members claiming more than this are listed but not decoded: the decoder's
// output is bounded by the claim, and a fuzzer's time is better spent elsewhere.
constexpr std::uint64_t MaxDecoded = 1 << 20;

}  // namespace

void fuzzArchive(const std::uint8_t* data, std::size_t size) {
    MemoryInput in(std::vector<std::uint8_t>(data, data + size));
    lha::ArchiveContents contents = lha::scanArchive(in);
    std::string text = lha::listingText("FUZZ.LZH", contents);
    if (text.empty()) __builtin_trap();
    std::size_t decoded = 0;
    for (const lha::MemberHeader& m : contents.members) {
        if (m.originalSize > MaxDecoded || decoded > 4 * MaxDecoded) continue;
        std::uint64_t got = 0;
        lha::extractData(in, m, [&](const std::uint8_t*, std::size_t n) {
            got += n;
            if (got > m.originalSize) __builtin_trap();  // never more than the header says
            return true;
        });
        decoded += static_cast<std::size_t>(m.originalSize);
    }
    // The raw bytes as a packed stream of each method.
    for (lha::Method method : {lha::Method::Lh1, lha::Method::Lh4, lha::Method::Lh5, lha::Method::Lh6,
                               lha::Method::Lh7, lha::Method::Lhx, lha::Method::Lz5, lha::Method::Lzs}) {
        std::size_t at = 0;
        lha::decode(
            method,
            [&](std::uint8_t* p, std::size_t n) {
                std::size_t k = std::min(n, size - at);
                std::memcpy(p, data + at, k);
                at += k;
                return k;
            },
            1 << 16, [](const std::uint8_t*, std::size_t) { return true; });
    }
}

