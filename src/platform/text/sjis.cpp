#include "platform/text/sjis.h"

#include <cerrno>
#include <iconv.h>

namespace sjis {

std::size_t findFirst(std::string_view s, char c, std::size_t from) {
    for (std::size_t i = 0; i < s.size() && s[i] != '\0';) {
        if (i >= from && s[i] == c) return i;
        i += charLength(s, i);
    }
    return std::string_view::npos;
}

std::size_t findLast(std::string_view s, char c) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < s.size() && s[i] != '\0';) {
        if (s[i] == c) found = i;
        i += charLength(s, i);
    }
    return found;
}

void upperAscii(std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = charLength(s, i);
        if (n == 1 && s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 0x20);
        i += n;
    }
}

void upperAscii(char* s) {
    while (*s) {
        if (isLeadByte(static_cast<unsigned char>(*s)) && s[1]) {
            s += 2;
            continue;
        }
        if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 0x20);
        ++s;
    }
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t n = charLength(a, i);
        if (n == 2) {
            if (a.compare(i, 2, b, i, 2) != 0) return false;
        } else if (lower(a[i]) != lower(b[i])) {
            return false;
        }
        i += n;
    }
    return true;
}

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len;
        unsigned min;
        unsigned cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
        else return false;
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

namespace {

// One converter per direction for the whole run; iconv keeps no state
// between calls for these stateless encodings once reset.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    // skip(in, left) tells how many input bytes one unconvertible character spans.
    template <class Skip>
    std::string run(std::string_view in, bool* exact, std::string_view placeholder, Skip skip) {
        if (exact) *exact = true;
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            if (exact) *exact = isAscii(in);
            return std::string(in);
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t used = 0;
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL: replace one character and go on with the rest.
            if (exact) *exact = false;
            std::size_t n = skip(reinterpret_cast<const unsigned char*>(src), srcLeft);
            src += n;
            srcLeft -= n;
            out.resize(used);
            out.append(placeholder);
            used = out.size();
            out.resize(used + srcLeft * 2 + 16);
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

std::size_t skipUtf8(const unsigned char* p, std::size_t left) {
    std::size_t n = 1;
    while (n < left && n < 4 && (p[n] & 0xC0) == 0x80) ++n;
    return n;
}

std::size_t skipCp932(const unsigned char* p, std::size_t left) {
    return (isLeadByte(p[0]) && left >= 2 && p[1] >= 0x40 && p[1] != 0x7F) ? 2 : 1;
}

}  // namespace

std::string toUtf8(std::string_view cp932, bool* exact, std::string_view placeholder) {
    if (isAscii(cp932)) {
        if (exact) *exact = true;
        return std::string(cp932);
    }
    static Converter conv("UTF-8", "CP932");
    return conv.run(cp932, exact, placeholder, skipCp932);
}

std::string fromUtf8(std::string_view utf8, bool* exact, std::string_view placeholder) {
    if (isAscii(utf8)) {
        if (exact) *exact = true;
        return std::string(utf8);
    }
    static Converter conv("CP932", "UTF-8");
    return conv.run(utf8, exact, placeholder, skipUtf8);
}

}  // namespace sjis
