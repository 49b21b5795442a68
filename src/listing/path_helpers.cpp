#include "listing/path_helpers.h"

#include <cstring>

#include "platform/text/sjis.h"

bool EndsWithChar(const char* s, char c) {
    const char* last = nullptr;
    for (const char* q = s; *q != '\0';) {
        last = q;
        q += (sjis::isLeadByte(static_cast<unsigned char>(*q)) && q[1] != '\0') ? 2 : 1;
    }
    return last != nullptr && last[0] == c && last[1] == '\0';
}

bool JoinPath(const char* a, const char* b, char* output, std::size_t outputSize) {
    // The callers never pass an empty directory; were one passed, b alone is
    // the safer reading ("\b" would name the root instead).
    const bool bare = a[0] == '\0' || EndsWithChar(a, ':') || EndsWithChar(a, '\\');
    const std::size_t la = std::strlen(a), lb = std::strlen(b);
    const std::size_t total = la + (bare ? 0 : 1) + lb;
    if (total + 1 > outputSize) {
        if (outputSize > 0) output[0] = '\0';
        return false;
    }
    // Name first, then directory: safe when output is either input.
    std::memmove(output + total - lb, b, lb + 1);
    std::memmove(output, a, la);
    if (!bare) output[la] = '\\';
    return true;
}

std::string JoinedPath(const std::string& a, const std::string& b) {
    const bool bare = a.empty() || EndsWithChar(a.c_str(), ':') || EndsWithChar(a.c_str(), '\\');
    return bare ? a + b : a + "\\" + b;
}

const char* BaseName(const char* path) {
    std::size_t pos = sjis::findLast(path, '\\');
    return pos == std::string_view::npos ? path : path + pos + 1;
}
