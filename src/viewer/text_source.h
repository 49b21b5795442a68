#pragma once
// The bytes of a text file as the viewer stores them, read in chunks through
// the viewer's read buffer from any offset. A file that is valid UTF-8 with
// non-ASCII text (the norm on Linux) is converted to Shift JIS on the way,
// character by character; characters that CP932 cannot hold, and broken
// sequences, become "〓". Anything else (Shift JIS, ASCII, binary) passes as
// it is. Offset() names where in the file the next character begins, so
// that the viewer can come back to any line it has seen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/dos/dos.h"

class TTextSource {
public:
    // How much of the file decides its encoding: enough input to fill the
    // viewer's block even where every character shrinks to a quarter.
    static constexpr unsigned long DecisionBytes = 4UL * 0xF800;

    TTextSource(dos::HFILE file, char* buffer, unsigned bufferSize);

    // Looks at the beginning of the file. The decision holds for every
    // later Seek; it can be handed on to a source over the same file.
    void DecideEncoding();
    bool Converting() const { return converting_; }
    void SetConverting(bool converting) { converting_ = converting; }

    // Reading goes on from this offset, the start of a character. A UTF-8
    // byte order mark at the very start is no text.
    void Seek(std::uint64_t offset);
    std::uint64_t Offset() const { return base_ + static_cast<std::uint64_t>(at_ - buffer_); }
    // The file's size now (it may grow or shrink while it is viewed).
    std::uint64_t FileSize();

    // The next byte (0-255), or -1 at the end of the file or on a read error.
    int Peek() {
        if (pendingAt_ < pending_.size()) return static_cast<unsigned char>(pending_[pendingAt_]);
        if (at_ == end_ && !Fill()) return -1;
        const unsigned char c = static_cast<unsigned char>(*at_);
        if (c < 0x80 || !converting_) return c;
        return Convert();
    }
    int Next() {
        const int c = Peek();
        if (c < 0) return c;
        if (pendingAt_ < pending_.size()) {
            if (++pendingAt_ == pending_.size()) {
                at_ += pendingLength_;
                pending_.clear();
                pendingAt_ = 0;
            }
        } else {
            ++at_;
        }
        return c;
    }

private:
    // Reads the next chunk, keeping the `keep` bytes at the current position.
    bool Fill(std::size_t keep = 0);
    // The Shift JIS form of the UTF-8 character at the current position,
    // made pending; its first byte.
    int Convert();

    dos::HFILE file_;
    char* buffer_;
    unsigned size_;
    bool converting_ = false;
    bool ended_ = false;
    std::uint64_t base_ = 0;  // file offset of buffer_[0]
    const char* at_ = nullptr;
    const char* end_ = nullptr;
    std::string pending_;     // the converted character being read
    std::size_t pendingAt_ = 0;
    std::size_t pendingLength_ = 0;  // its length in the file
    std::unordered_map<std::uint32_t, std::string> converted_;  // UTF-8 character -> Shift JIS
};

// Length of the longest prefix of s that ends on a UTF-8 character boundary:
// s without an incomplete sequence at its end.
std::size_t CompleteUtf8Prefix(const char* s, std::size_t n);
