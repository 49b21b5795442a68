#pragma once
// The text of one INI file: lookups, and edits that leave every byte they do
// not concern as it was (comments, odd lines, line ends, order).
#include <string>
#include <string_view>
#include <vector>

namespace profile {

class IniDocument {
public:
    explicit IniDocument(std::string bytes = {});

    const std::string& bytes() const { return bytes_; }

    // The value of the key in the first section of that name (as read: trimmed,
    // quotes removed, cut at a NUL); false when the section or key is missing.
    bool find(std::string_view section, std::string_view key, std::string& value) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Edits; false when a name or value cannot be written as one line of its
    // kind (line breaks, "=" in a key, "]" in a section name, empty names).
    bool set(std::string_view section, std::string_view key, std::string_view value);
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

    // The text a value is written as, so that reading gives it back exactly:
    // a value that trimming or quote removal would change is put in quotes.
    static std::string encodeValue(std::string_view value);
    static std::string decodeValue(std::string_view raw);
    static bool sameName(std::string_view a, std::string_view b);

private:
    struct Line {
        std::size_t begin;  // content, without the line end
        std::size_t end;
        std::size_t next;   // start of the next line
    };
    enum class Kind { Other, Section, Key };
    struct Parsed {
        Kind kind;
        std::string_view name;   // section or key name, trimmed
        std::string_view value;  // raw value text after "="
    };

    std::vector<Line> lines() const;
    Parsed parse(const Line& line) const;
    // Index of the header line of the first section of that name, or -1.
    long findSection(const std::vector<Line>& lines, std::string_view section) const;
    // Index of the first line of that key in the section whose header is
    // line `section` (-1 for no section), or -1.
    long findKey(const std::vector<Line>& lines, long section, std::string_view key) const;
    std::string lineEnd(const Line* near) const;

    std::string bytes_;
};

}  // namespace profile
