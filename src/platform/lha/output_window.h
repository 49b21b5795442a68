#pragma once
// The output side of the LZ decoders: the bytes produced so far, of which
// the last `dictionary` stay at hand for matches, handed to the sink in
// large pieces.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace lha {

// Receives the decoded bytes in order; returns false to stop (write failure).
using ByteSink = std::function<bool(const std::uint8_t*, std::size_t)>;

enum class DecodeResult { Ok, Corrupt, SinkFailed };

class OutputWindow {
public:
    // `size`: the member's original size, where output stops.
    OutputWindow(std::size_t dictionary, std::uint64_t size, const ByteSink& sink)
        : dict_(dictionary), buf_(dictionary + Span + MaxCopy), left_(size), sink_(sink) {
        pos_ = flushed_ = dict_;
    }

    // What a match may refer to before the first byte, oldest first; the
    // methods start it filled with spaces or a pattern of their own.
    std::uint8_t* history() { return buf_.data(); }
    std::size_t dictionary() const { return dict_; }
    std::uint64_t left() const { return left_; }

    bool literal(std::uint8_t c) {
        buf_[pos_++] = c;
        --left_;
        return pos_ < dict_ + Span || flush();
    }
    // Copies `length` (at most MaxCopy) bytes that start `distance` bytes
    // back (1: the last byte), cut at the member's end. False for a distance
    // beyond the dictionary or a sink that failed.
    bool copy(std::size_t distance, std::size_t length) {
        if (distance == 0 || distance > dict_) return false;
        if (length > left_) length = static_cast<std::size_t>(left_);
        std::uint8_t* to = buf_.data() + pos_;
        const std::uint8_t* from = to - distance;
        if (distance >= length)
            std::memcpy(to, from, length);
        else
            for (std::size_t k = 0; k < length; ++k) to[k] = from[k];
        pos_ += length;
        left_ -= length;
        return pos_ < dict_ + Span || flush();
    }
    // Hands the rest to the sink.
    bool finish() {
        if (pos_ > flushed_ && !sink_(buf_.data() + flushed_, pos_ - flushed_)) return fail();
        flushed_ = pos_;
        return true;
    }
    bool sinkFailed() const { return sinkFailed_; }
    DecodeResult failure() const { return sinkFailed_ ? DecodeResult::SinkFailed : DecodeResult::Corrupt; }

    static constexpr std::size_t MaxCopy = 256;

private:
    static constexpr std::size_t Span = 1 << 18;
    bool flush() {
        if (!finish()) return false;
        std::memmove(buf_.data(), buf_.data() + pos_ - dict_, dict_);
        pos_ = flushed_ = dict_;
        return true;
    }
    bool fail() {
        sinkFailed_ = true;
        return false;
    }

    std::size_t dict_;
    std::vector<std::uint8_t> buf_;
    std::size_t pos_, flushed_;
    std::uint64_t left_;
    const ByteSink& sink_;
    bool sinkFailed_ = false;
};

}  // namespace lha
