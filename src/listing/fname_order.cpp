#include "listing/fname_order.h"

#include <cstring>

namespace {

// Byte-wise comparison of NUL-terminated names, bytes taken as unsigned:
// no case folding, Shift JIS lead bytes are plain bytes above 0x80.
std::int32_t compareBytes(const char* a, const char* b) {
    const auto* p = reinterpret_cast<const unsigned char*>(a);
    const auto* q = reinterpret_cast<const unsigned char*>(b);
    while (*p != '\0' && *p == *q) {
        ++p;
        ++q;
    }
    return static_cast<std::int32_t>(*p) - static_cast<std::int32_t>(*q);
}

std::int32_t compareExtKeys(const TFname& a, const TFname& b) {
    char ka[14], kb[14];
    extKey(a.name, ka);
    extKey(b.name, kb);
    return compareBytes(ka, kb);
}

// Sizes are compared, not subtracted: the difference of two 64-bit sizes
// does not fit the 32-bit result.
std::int32_t compareSizes(std::int64_t a, std::int64_t b) { return (a > b) - (a < b); }

std::int32_t compareDates(const TFname& a, const TFname& b) {
    std::int32_t d = static_cast<std::int32_t>(a.date) - static_cast<std::int32_t>(b.date);
    if (d != 0) return d;
    return static_cast<std::int32_t>(a.time) - static_cast<std::int32_t>(b.time);
}

std::int32_t compareGroups(const TFname& a, const TFname& b) {
    return static_cast<std::int32_t>(a.attr) - static_cast<std::int32_t>(b.attr);
}

}  // namespace

void extKey(const char* name, char key[14]) {
    const void* end = std::memchr(name, '\0', TFname::NameSize - 1);
    const std::size_t len = end ? static_cast<std::size_t>(static_cast<const char*>(end) - name)
                                : TFname::NameSize - 1;
    const char* dot = static_cast<const char*>(std::memchr(name, '.', len));
    if (dot == nullptr) {
        key[0] = '.';
        std::memcpy(key + 1, name, len);
        key[len + 1] = '\0';
        return;
    }
    const std::size_t base = static_cast<std::size_t>(dot - name);
    const std::size_t ext = len - base - 1;
    std::memcpy(key, dot + 1, ext);
    key[ext] = '.';
    std::memcpy(key + ext + 1, name, base);
    key[len] = '\0';
}

std::int32_t compareNameUp(const TFname& a, const TFname& b) {
    if (a.attr != b.attr) return compareGroups(a, b);
    return compareBytes(a.name, b.name);
}
std::int32_t compareExtUp(const TFname& a, const TFname& b) {
    if (a.attr != b.attr) return compareGroups(a, b);
    return compareExtKeys(a, b);
}
std::int32_t compareSizeUp(const TFname& a, const TFname& b) {
    if (a.attr != b.attr) return compareGroups(a, b);
    return compareSizes(a.size, b.size);
}
std::int32_t compareDateUp(const TFname& a, const TFname& b) {
    if (a.attr != b.attr) return compareGroups(a, b);
    return compareDates(a, b);
}
std::int32_t compareNameDown(const TFname& a, const TFname& b) {
    if (a.attr != b.attr) return compareGroups(a, b);
    return compareBytes(b.name, a.name);
}
std::int32_t compareExtDown(const TFname& a, const TFname& b) {
    if (a.attr != b.attr) return compareGroups(a, b);
    return compareExtKeys(b, a);
}
std::int32_t compareSizeDown(const TFname& a, const TFname& b) {
    if (a.attr != b.attr) return compareGroups(a, b);
    return compareSizes(b.size, a.size);
}
std::int32_t compareDateDown(const TFname& a, const TFname& b) {
    if (a.attr != b.attr) return compareGroups(a, b);
    return compareDates(b, a);
}

FnameComparator comparatorFor(std::uint16_t sortCode) {
    switch (sortCode) {
    case SortUp | SortByName: return compareNameUp;
    case SortUp | SortByExt: return compareExtUp;
    case SortUp | SortBySize: return compareSizeUp;
    case SortUp | SortByDate: return compareDateUp;
    case SortDown | SortByName: return compareNameDown;
    case SortDown | SortByExt: return compareExtDown;
    case SortDown | SortBySize: return compareSizeDown;
    case SortDown | SortByDate: return compareDateDown;
    default: return nullptr;
    }
}
