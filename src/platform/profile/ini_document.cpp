#include "platform/profile/ini_document.h"

#include "platform/text/sjis.h"

namespace profile {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

IniDocument::IniDocument(std::string bytes) : bytes_(std::move(bytes)) {}

// ASCII letters match in either case; the bytes of a double-byte character
// (whose second byte may look like a letter) must match exactly.
bool IniDocument::sameName(std::string_view a, std::string_view b) {
    return sjis::equalsNoCase(a, b);
}

std::string IniDocument::decodeValue(std::string_view raw) {
    const std::size_t nul = raw.find('\0');
    if (nul != std::string_view::npos)
        raw = raw.substr(0, nul);
    raw = trim(raw);
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"')
        raw = raw.substr(1, raw.size() - 2);
    return std::string(raw);
}

std::string IniDocument::encodeValue(std::string_view value) {
    if (decodeValue(value) == value)
        return std::string(value);
    return "\"" + std::string(value) + "\"";
}

std::vector<IniDocument::Line> IniDocument::lines() const {
    std::vector<Line> out;
    std::size_t pos = 0;
    while (pos < bytes_.size()) {
        std::size_t lf = bytes_.find('\n', pos);
        std::size_t next = lf == std::string::npos ? bytes_.size() : lf + 1;
        std::size_t end = lf == std::string::npos ? bytes_.size() : lf;
        if (end > pos && bytes_[end - 1] == '\r' && lf != std::string::npos)
            --end;
        out.push_back({pos, end, next});
        pos = next;
    }
    return out;
}

IniDocument::Parsed IniDocument::parse(const Line& line) const {
    std::string_view text = trim(std::string_view(bytes_).substr(line.begin, line.end - line.begin));
    if (text.empty() || text.front() == ';')
        return {Kind::Other, {}, {}};
    if (text.front() == '[') {
        text.remove_prefix(1);
        const std::size_t close = sjis::findFirst(text, ']');
        if (close != std::string_view::npos)
            text = text.substr(0, close);
        return {Kind::Section, trim(text), {}};
    }
    const std::size_t eq = text.find('=');  // "=" is never the second byte of a character
    if (eq == std::string_view::npos)
        return {Kind::Other, {}, {}};
    std::string_view key = trim(text.substr(0, eq));
    if (key.empty())
        return {Kind::Other, {}, {}};
    return {Kind::Key, key, text.substr(eq + 1)};
}

long IniDocument::findSection(const std::vector<Line>& all, std::string_view section) const {
    for (std::size_t i = 0; i < all.size(); ++i) {
        Parsed p = parse(all[i]);
        if (p.kind == Kind::Section && sameName(p.name, section))
            return static_cast<long>(i);
    }
    return -1;
}

long IniDocument::findKey(const std::vector<Line>& all, long section, std::string_view key) const {
    if (section < 0)
        return -1;
    for (std::size_t i = section + 1; i < all.size(); ++i) {
        Parsed p = parse(all[i]);
        if (p.kind == Kind::Section)
            break;
        if (p.kind == Kind::Key && sameName(p.name, key))
            return static_cast<long>(i);
    }
    return -1;
}

bool IniDocument::find(std::string_view section, std::string_view key, std::string& value) const {
    const std::vector<Line> all = lines();
    const long k = findKey(all, findSection(all, trim(section)), trim(key));
    if (k < 0)
        return false;
    value = decodeValue(parse(all[k]).value);
    return true;
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> out;
    for (const Line& line : lines()) {
        Parsed p = parse(line);
        if (p.kind == Kind::Section)
            out.emplace_back(p.name);
    }
    return out;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> out;
    const std::vector<Line> all = lines();
    long s = findSection(all, trim(section));
    if (s < 0)
        return out;
    for (std::size_t i = s + 1; i < all.size(); ++i) {
        Parsed p = parse(all[i]);
        if (p.kind == Kind::Section)
            break;
        if (p.kind == Kind::Key)
            out.emplace_back(p.name);
    }
    return out;
}

// New lines take the line end of the line they follow, else the first one the
// file uses; a new file gets CR LF, as on DOS.
std::string IniDocument::lineEnd(const Line* near) const {
    if (near && near->next > near->end)
        return bytes_.substr(near->end, near->next - near->end);
    const std::size_t lf = bytes_.find('\n');
    if (lf != std::string::npos && (lf == 0 || bytes_[lf - 1] != '\r'))
        return "\n";
    return "\r\n";
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trim(section);
    key = trim(key);
    // Anything that would read back as another line, another key or another
    // section is refused rather than written.
    // A section name ending in the first byte of a double-byte character
    // would take its closing "]" as the second byte.
    const std::string header = std::string(section) + "]";
    if (section.empty() || key.empty() || hasLineBreak(section) || hasLineBreak(key)
        || hasLineBreak(value) || sjis::findFirst(header, ']') != section.size()
        || key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';')
        return false;

    const std::string encoded = encodeValue(value);
    const std::vector<Line> all = lines();
    const long s = findSection(all, section);
    if (s < 0) {
        const std::string eol = lineEnd(all.empty() ? nullptr : &all.back());
        std::string add;
        if (!all.empty()) {
            if (bytes_.back() != '\n')
                add += eol;
            // A blank line between sections, unless the file ends with one.
            const Line& tail = all.back();
            if (!trim(std::string_view(bytes_).substr(tail.begin, tail.end - tail.begin)).empty())
                add += eol;
        }
        add += "[" + std::string(section) + "]" + eol + std::string(key) + "=" + encoded + eol;
        bytes_ += add;
        return true;
    }

    std::size_t last = static_cast<std::size_t>(s);  // last non-blank line of the section
    for (std::size_t i = s + 1; i < all.size(); ++i) {
        Parsed p = parse(all[i]);
        if (p.kind == Kind::Section)
            break;
        if (p.kind == Kind::Key && sameName(p.name, key)) {
            // Keep the file's own spelling of the key; only the line's text changes.
            const std::string line = std::string(p.name) + "=" + encoded;
            bytes_.replace(all[i].begin, all[i].end - all[i].begin, line);
            return true;
        }
        if (!trim(std::string_view(bytes_).substr(all[i].begin, all[i].end - all[i].begin)).empty())
            last = i;
    }
    const Line& after = all[last];
    const std::string eol = lineEnd(&after);
    std::string add;
    if (after.next == after.end)  // the section's last line ends the file without a line end
        add += eol;
    add += std::string(key) + "=" + encoded + eol;
    bytes_.insert(after.next, add);
    return true;
}

bool IniDocument::removeKey(std::string_view section, std::string_view key) {
    const std::vector<Line> all = lines();
    const long k = findKey(all, findSection(all, trim(section)), trim(key));
    if (k < 0)
        return false;
    bytes_.erase(all[k].begin, all[k].next - all[k].begin);
    return true;
}

bool IniDocument::removeSection(std::string_view section) {
    const std::vector<Line> all = lines();
    const long s = findSection(all, trim(section));
    if (s < 0)
        return false;
    std::size_t end = bytes_.size();
    for (std::size_t i = s + 1; i < all.size(); ++i) {
        if (parse(all[i]).kind == Kind::Section) {
            end = all[i].begin;
            break;
        }
    }
    bytes_.erase(all[s].begin, end - all[s].begin);
    return true;
}

}  // namespace profile
