#include "listing/wild_mask.h"

#include "platform/text/sjis.h"

namespace {

// Just past the next "." at or after s[i], or the end of s when there is none.
std::size_t pastNextDot(const char* s, std::size_t i) {
    while (s[i] != '\0') {
        if (s[i++] == '.') return i;
    }
    return i;
}

}  // namespace

TWildMask::TWildMask(const char* pattern) { SetPattern(pattern); }

void TWildMask::SetPattern(const char* pattern) {
    pattern_ = pattern ? pattern : "";
    sjis::upperAscii(pattern_);
}

bool TWildMask::Matches(const char* name) const {
    const char* p = pattern_.c_str();
    std::size_t i = 0, n = 0;
    bool match = true;
    while (p[i] != '\0' || name[n] != '\0') {
        if (p[i] == '*') {
            n = pastNextDot(name, n);
            i = pastNextDot(p, i);
        } else if (p[i] == ':') {
            ++i;
        } else if (p[i] == '?') {
            // A "?" takes exactly one byte; with the name used up there is
            // none to take, and the name's end must not be stepped over.
            if (name[n] == '\0') {
                match = false;
                break;
            }
            ++i;
            ++n;
        } else if (p[i] == name[n]) {
            ++i;
            ++n;
        } else {
            match = false;
            break;
        }
    }
    return p[0] == ':' ? !match : match;
}

bool TWildMask::IsPlainName() const {
    if (pattern_.empty()) return false;
    for (char c : {'*', '?', ':', '\\', '/'}) {
        if (sjis::findFirst(pattern_, c) != std::string::npos) return false;
    }
    return true;
}
