#include "platform/lha/member_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/text/sjis.h"

namespace lha {
namespace {

bool isTrailByte(unsigned char t) { return (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC); }

// Single-byte characters DOS allows in a name besides letters and digits.
bool isNameSymbol(unsigned char c) { return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c; }

bool isNameByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           isNameSymbol(c) || (c >= 0xA1 && c <= 0xDF);
}

// Splits `s` into characters of one or two bytes; false when a byte is not
// part of a valid name character.
bool nameChars(const std::string& s, std::vector<std::string>* out) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (sjis::isLeadByte(c)) {
            if (i + 1 >= s.size() || !isTrailByte(static_cast<unsigned char>(s[i + 1]))) return false;
            if (out) out->push_back(s.substr(i, 2));
            i += 2;
        } else {
            if (!isNameByte(c)) return false;
            if (out) out->push_back(std::string(1, s[i]));
            ++i;
        }
    }
    return true;
}

std::string upper(std::string s) {
    sjis::upperAscii(s);
    return s;
}

// The name characters of `s`, dropping the others, at most `limit` bytes.
std::string keepNameChars(const std::string& s, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = 1;
        bool ok;
        if (sjis::isLeadByte(c) && i + 1 < s.size() && isTrailByte(static_cast<unsigned char>(s[i + 1]))) {
            n = 2;
            ok = true;
        } else {
            ok = isNameByte(c);
        }
        if (ok) {
            if (out.size() + n > limit) break;
            out.append(s, i, n);
        }
        i += n;
    }
    return upper(out);
}

// The first free "~n" alias of a name. `next` keeps, per stem and extension,
// the number after the last one given: every number below it is taken and
// stays taken, so many names of one stem cost one step each, not a count
// from 1 every time.
std::string makeAlias(const std::string& name, const std::unordered_set<std::string>& taken,
                      std::unordered_map<std::string, unsigned>& next) {
    std::size_t dot = sjis::findLast(name, '.');
    std::string stem = keepNameChars(dot == std::string::npos || dot == 0 ? name : name.substr(0, dot), 8);
    std::string ext = dot == std::string::npos || dot == 0 ? std::string() : keepNameChars(name.substr(dot + 1), 3);
    if (stem.empty()) stem = "_";
    unsigned& n = next[stem + '.' + ext];
    for (n = std::max(n, 1u);; ++n) {
        std::string tail = "~" + std::to_string(n);
        std::string base = keepNameChars(stem, 8 - tail.size());
        std::string alias = base + tail + (ext.empty() ? "" : "." + ext);
        if (!taken.count(alias)) {
            ++n;
            return alias;
        }
    }
}

}  // namespace

bool isDosName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    std::size_t dot = name.find('.');
    // A 0x2E never follows a lead byte as a second byte, so find() is safe here.
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    return nameChars(stem, nullptr) && nameChars(ext, nullptr);
}

std::vector<std::string> listingNames(const std::vector<MemberHeader>& members) {
    std::vector<std::string> names(members.size());
    std::unordered_set<std::string> taken;
    std::unordered_map<std::string, unsigned> next;
    // Members stored under a plain 8.3 name keep it (the first of duplicates).
    for (std::size_t i = 0; i < members.size(); ++i) {
        const MemberHeader& m = members[i];
        if (m.hasNoData() || m.path.size() != 1 || !isDosName(m.path[0])) continue;
        std::string n = upper(m.path[0]);
        if (taken.insert(n).second) names[i] = n;
    }
    // The others: their base name when it is 8.3 and free, else an alias.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const MemberHeader& m = members[i];
        if (m.hasNoData() || !names[i].empty()) continue;
        const std::string& base = m.path.back();
        std::string n = isDosName(base) ? upper(base) : std::string();
        if (n.empty() || taken.count(n)) n = makeAlias(base, taken, next);
        taken.insert(n);
        names[i] = n;
    }
    return names;
}

std::string displayPath(const MemberHeader& m) {
    std::string out;
    for (std::size_t k = 0; k < m.path.size(); ++k) {
        if (k) out += '\\';
        out += displayText(m.path[k]);
    }
    return out;
}

std::string methodText(const MemberHeader& m) {
    std::string s(m.methodId, 5);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return s;
}

std::string displayText(const std::string& s) {
    std::string out;
    char hex[8];
    {
        for (std::size_t i = 0; i < s.size();) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (sjis::isLeadByte(c) && i + 1 < s.size() && isTrailByte(static_cast<unsigned char>(s[i + 1]))) {
                out.append(s, i, 2);
                i += 2;
                continue;
            }
            if (c < 0x20 || c == 0x7F) {
                out += '^';
                out += static_cast<char>(c == 0x7F ? '?' : c + 0x40);
            } else if (c < 0x7F || (c >= 0xA1 && c <= 0xDF)) {
                out += static_cast<char>(c);
            } else {
                std::snprintf(hex, sizeof hex, "<%02X>", c);
                out += hex;
            }
            ++i;
        }
    }
    return out;
}

std::string hostComponent(const std::string& component) {
    if (component.empty() || component == "." || component == "..") return std::string();
    std::string out = component;
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/') c = '_';
    }
    return out;
}

}  // namespace lha

namespace lha {

bool extractionPath(const MemberHeader& m, std::vector<std::string>& out) {
    out.clear();
    for (std::size_t k = 0; k < m.path.size(); ++k) {
        std::string c = m.path[k];
        if (k == 0 && c.size() >= 2 && c[1] == ':' &&
            ((c[0] >= 'A' && c[0] <= 'Z') || (c[0] >= 'a' && c[0] <= 'z')))
            c.erase(0, 2);
        if (c.empty() || c == ".") continue;
        if (c == "..") return false;
        out.push_back(c);
    }
    return !out.empty();
}

}  // namespace lha
