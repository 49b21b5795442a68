// libFuzzer's entry point for the archive reader (built by run.sh).
#include <cstddef>
#include <cstdint>

#include "fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzArchive(data, size);
    return 0;
}
