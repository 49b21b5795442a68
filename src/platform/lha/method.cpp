#include "platform/lha/method.h"

#include <cstring>

namespace lha {

Method methodFromId(const char id[5]) {
    if (std::memcmp(id, "-lh0-", 5) == 0) return Method::Stored;
    if (std::memcmp(id, "-lh5-", 5) == 0) return Method::Lh5;
    if (std::memcmp(id, "-lh6-", 5) == 0) return Method::Lh6;
    if (std::memcmp(id, "-lh7-", 5) == 0) return Method::Lh7;
    if (std::memcmp(id, "-lhd-", 5) == 0) return Method::Directory;
    return Method::Unknown;
}

const char* methodId(Method m) {
    switch (m) {
    case Method::Stored: return "-lh0-";
    case Method::Lh5: return "-lh5-";
    case Method::Lh6: return "-lh6-";
    case Method::Lh7: return "-lh7-";
    case Method::Directory: return "-lhd-";
    default: return "-----";
    }
}

}  // namespace lha
