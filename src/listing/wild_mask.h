#pragma once
// The program's own wildcard matcher. Its rules differ from DOS on purpose:
// "*" always runs to the end of the name part or of the extension part, "?"
// always takes exactly one byte, and a leading ":" inverts the pattern.
#include <string>

class TWildMask {
public:
    explicit TWildMask(const char* pattern);
    virtual ~TWildMask() = default;

    // Stores a copy in which every byte 0x61..0x7A is lowered by 0x20, the
    // second byte of a double-byte character included: DOS returns upper-case
    // names, and the pattern is compared with them byte by byte.
    void SetPattern(const char* pattern);
    bool Matches(const char* name) const;

    const std::string& pattern() const { return pattern_; }

private:
    std::string pattern_;
};
