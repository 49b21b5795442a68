#pragma once
// The bytes of a text file as the viewer stores them, read in chunks through
// the viewer's read buffer. A file that is valid UTF-8 with non-ASCII text
// (the norm on Linux) is converted to Shift JIS on the way, chunk by chunk;
// characters that CP932 cannot hold become "〓". Anything else (Shift JIS,
// ASCII, binary) passes as it is.
#include <cstddef>
#include <string>

#include "platform/dos/dos.h"

class TTextSource {
public:
    // How much of the file decides its encoding: enough input to fill the
    // viewer's block even where every character shrinks to a quarter.
    static constexpr unsigned long DecisionBytes = 4UL * 0xF800;

    TTextSource(dos::HFILE file, char* buffer, unsigned bufferSize);

    // Looks at the beginning of the file and rewinds it.
    void DecideEncoding();
    bool Converting() const { return converting_; }

    // The next byte (0-255), or -1 at the end of the file or on a read error.
    int Peek() {
        if (at_ == end_ && !Fill()) return -1;
        return static_cast<unsigned char>(*at_);
    }
    int Next() {
        const int c = Peek();
        if (c >= 0) ++at_;
        return c;
    }

private:
    bool Fill();

    dos::HFILE file_;
    char* buffer_;
    unsigned size_;
    bool converting_ = false;
    bool first_ = true;   // the first chunk: a UTF-8 byte order mark goes
    bool ended_ = false;
    const char* at_ = nullptr;
    const char* end_ = nullptr;
    std::string carry_;      // an incomplete UTF-8 sequence at a chunk's end
    std::string converted_;  // the current chunk in Shift JIS
};

// Length of the longest prefix of s that ends on a UTF-8 character boundary:
// s without an incomplete sequence at its end.
std::size_t CompleteUtf8Prefix(const char* s, std::size_t n);
