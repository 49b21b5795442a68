#include "platform/lha/method.h"

#include <cstring>

namespace lha {
namespace {

struct Known {
    Method method;
    const char* id;
};
constexpr Known Methods[] = {
    {Method::Stored, "-lh0-"}, {Method::Lh1, "-lh1-"}, {Method::Lh2, "-lh2-"}, {Method::Lh3, "-lh3-"},
    {Method::Lh4, "-lh4-"},    {Method::Lh5, "-lh5-"}, {Method::Lh6, "-lh6-"}, {Method::Lh7, "-lh7-"},
    {Method::Lhx, "-lhx-"},    {Method::Lz4, "-lz4-"}, {Method::Lz5, "-lz5-"}, {Method::Lzs, "-lzs-"},
    {Method::Pm0, "-pm0-"},    {Method::Pm1, "-pm1-"}, {Method::Pm2, "-pm2-"}, {Method::Directory, "-lhd-"},
};

}  // namespace

Method methodFromId(const char id[5]) {
    for (const Known& k : Methods)
        if (std::memcmp(id, k.id, 5) == 0) return k.method;
    return Method::Unknown;
}

const char* methodId(Method m) {
    for (const Known& k : Methods)
        if (k.method == m) return k.id;
    return "-----";
}

}  // namespace lha
