#include "listing/fname.h"

#include <cstring>

TFname::TFname(std::uint16_t attr, const char* name, std::int64_t size, std::uint16_t date,
               std::uint16_t time)
    : attr(attr), size(size), date(date), time(time) {
    if (const void* end = std::memchr(name, '\0', NameSize)) {
        std::memcpy(this->name, name, static_cast<const char*>(end) - name + 1);
    }
}
