#include "viewer/text_source.h"

#include <cstring>
#include <string_view>

#include "platform/text/sjis.h"

using sjis::operator""_sj;

namespace {

constexpr unsigned ReadFailed = static_cast<unsigned>(-1);

const std::string& placeholder() {
    static const std::string s = "〓"_sj;
    return s;
}

bool hasHighBytes(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return true;
    return false;
}

// Bytes of the UTF-8 character that a byte begins; 1 for a byte that
// begins none (a stray continuation byte, an overlong or too large lead).
std::size_t sequenceLength(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 1;
}

}  // namespace

std::size_t CompleteUtf8Prefix(const char* s, std::size_t n) {
    // The last lead byte within the last four bytes decides.
    for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
        const unsigned char c = static_cast<unsigned char>(s[n - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        std::size_t need = 1;
        if ((c & 0xE0) == 0xC0) need = 2;
        else if ((c & 0xF0) == 0xE0) need = 3;
        else if ((c & 0xF8) == 0xF0) need = 4;
        return need > back ? n - back : n;
    }
    return n;
}

TTextSource::TTextSource(dos::HFILE file, char* buffer, unsigned bufferSize)
    : file_(file), buffer_(buffer), size_(bufferSize), at_(buffer), end_(buffer) {}

void TTextSource::DecideEncoding() {
    dos::_llseek(file_, 0, 0);
    std::string carry;
    unsigned long seen = 0;
    bool valid = true, nonAscii = false, atEnd = false;
    while (valid && seen < DecisionBytes) {
        const unsigned got = dos::_lread(file_, buffer_, size_);
        if (got == ReadFailed || got == 0) {
            atEnd = got == 0;
            break;
        }
        seen += got;
        std::string data = carry;
        data.append(buffer_, got);
        const std::size_t whole = CompleteUtf8Prefix(data.data(), data.size());
        valid = sjis::isValidUtf8(std::string_view(data).substr(0, whole));
        nonAscii = nonAscii || hasHighBytes(data.data(), data.size());
        carry = data.substr(whole);
    }
    // A sequence cut by the end of the file is no UTF-8; one cut by the end
    // of what was looked at may well be.
    if (atEnd && !carry.empty()) valid = false;
    converting_ = valid && nonAscii;
    Seek(0);
}

void TTextSource::Seek(std::uint64_t offset) {
    dos::_llseek(file_, static_cast<long>(offset), 0);
    base_ = offset;
    at_ = end_ = buffer_;
    ended_ = false;
    pending_.clear();
    pendingAt_ = 0;
    if (offset == 0 && converting_ && Fill() && end_ - at_ >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0)
        at_ += 3;
}

std::uint64_t TTextSource::FileSize() {
    const long size = dos::_llseek(file_, 0, 2);
    dos::_llseek(file_, static_cast<long>(base_ + static_cast<std::uint64_t>(end_ - buffer_)), 0);
    return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

bool TTextSource::Fill(std::size_t keep) {
    if (ended_) return false;
    base_ = Offset();
    if (keep) std::memmove(buffer_, at_, keep);
    at_ = buffer_;
    end_ = buffer_ + keep;
    const unsigned got = dos::_lread(file_, buffer_ + keep, size_ - static_cast<unsigned>(keep));
    if (got == ReadFailed || got == 0) {
        ended_ = true;
        return keep > 0;
    }
    end_ += got;
    return true;
}

int TTextSource::Convert() {
    const std::size_t need = sequenceLength(static_cast<unsigned char>(*at_));
    if (static_cast<std::size_t>(end_ - at_) < need) Fill(static_cast<std::size_t>(end_ - at_));
    std::size_t length = 1;
    while (length < need && at_ + length < end_ && (static_cast<unsigned char>(at_[length]) & 0xC0) == 0x80)
        ++length;
    if (length < need || need == 1) {
        // A broken sequence, also one cut by the end of the file.
        pending_ = placeholder();
    } else {
        std::uint32_t key = 0;
        for (std::size_t i = 0; i < length; ++i) key = key << 8 | static_cast<unsigned char>(at_[i]);
        auto found = converted_.find(key);
        if (found == converted_.end())
            found = converted_.emplace(key, sjis::fromUtf8(std::string_view(at_, length), nullptr, placeholder()))
                        .first;
        pending_ = found->second;
    }
    if (pending_.empty()) pending_ = placeholder();
    pendingLength_ = length;
    pendingAt_ = 0;
    return static_cast<unsigned char>(pending_[0]);
}
