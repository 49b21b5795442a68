// Fuzz target of the wildcard matcher: the input is a pattern and, after a
// NUL, a name (without one, the pattern is matched against itself). A
// leading ":" must give exactly the opposite answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "listing/wild_mask.h"

void fuzzWildMask(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string pattern = input.substr(0, nul);
    const std::string name = nul == std::string::npos ? pattern : input.substr(nul + 1);
    const bool matches = TWildMask(pattern.c_str()).Matches(name.c_str());
    if (!pattern.empty() && pattern[0] != ':' && TWildMask((":" + pattern).c_str()).Matches(name.c_str()) == matches)
        __builtin_trap();
}
