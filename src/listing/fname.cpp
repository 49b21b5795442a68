#include "listing/fname.h"

#include <cstring>

TFname::TFname(std::uint16_t attr, const char* name, std::int32_t size, std::uint16_t date,
               std::uint16_t time)
    : attr(attr), size(size), date(date), time(time) {
    const std::size_t n = strnlen(name, NameSize);
    if (n < NameSize) std::memcpy(this->name, name, n + 1);
}
