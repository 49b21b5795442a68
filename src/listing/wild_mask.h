#pragma once
// The program's own wildcard matcher. Its rules differ from DOS on purpose:
// "*" always runs to the end of the name part or of the extension part, "?"
// always takes exactly one byte, and a leading ":" inverts the pattern.
#include <string>

class TWildMask {
public:
    explicit TWildMask(const char* pattern);
    virtual ~TWildMask() = default;

    // Stores a copy with its single-byte ASCII letters upper-cased: DOS
    // returns upper-case names, and the pattern is compared with them byte by
    // byte. The second byte of a double-byte character is never changed, even
    // where it looks like a lower-case letter (0x61..0x7A): a name used as
    // the pattern must pick its own file.
    void SetPattern(const char* pattern);
    bool Matches(const char* name) const;
    // True when the pattern is one name: no "*", "?", ":" and no path
    // separator. It then matches that name alone.
    bool IsPlainName() const;

    const std::string& pattern() const { return pattern_; }

private:
    std::string pattern_;
};
