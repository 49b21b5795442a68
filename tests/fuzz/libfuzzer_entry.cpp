// libFuzzer's entry point for one fuzz target of the test folders; the build
// names the target's function in RUKAN_FUZZ_TARGET (see CMakeLists.txt here).
#include <cstddef>
#include <cstdint>

void RUKAN_FUZZ_TARGET(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RUKAN_FUZZ_TARGET(data, size);
    return 0;
}
