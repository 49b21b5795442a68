#pragma once
// Path text helpers shared by the whole program. Paths are Shift JIS: a
// double-byte character's second byte may be 0x5C, the code of "\", so every
// search for "\" or ":" steps over double-byte characters.
#include <cstddef>
#include <string>

#include "platform/dos/dos.h"

// A path being built: room for a whole DOS path and the separator a name
// would follow. A joined path may so come out one character longer than DOS
// takes; DOS then refuses it, and it is never cut to fit.
constexpr std::size_t JoinedPathSize = dos::PathBufferSize + 1;

// True when the last character of s (a whole character, never the second
// byte of a double-byte one) is the single-byte character c.
bool EndsWithChar(const char* s, char c);

// a and b joined by "\" unless a already ends in ":" or "\" (or is empty),
// written to output (outputSize bytes, JoinedPathSize by default).
// A result that would not fit is refused: output becomes "" and the result is
// false. A cut path could name another file, so it is never produced.
[[nodiscard]] bool JoinPath(const char* a, const char* b, char* output,
                            std::size_t outputSize = JoinedPathSize);

// a and b joined as JoinPath joins them, without a length limit: for
// command lines and captions, which may be longer than a path.
std::string JoinedPath(const std::string& a, const std::string& b);

// The text after the last "\" of path; the whole text when it holds none.
const char* BaseName(const char* path);
