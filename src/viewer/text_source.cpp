#include "viewer/text_source.h"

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
    : file_(file), buffer_(buffer), size_(bufferSize) {}

void TTextSource::DecideEncoding() {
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
    dos::_llseek(file_, 0, 0);
}

bool TTextSource::Fill() {
    if (ended_) return false;
    const unsigned got = dos::_lread(file_, buffer_, size_);
    if (got == ReadFailed || got == 0) {
        ended_ = true;
        // What an invalid file left over still shows, as placeholders.
        if (!converting_ || carry_.empty()) return false;
        converted_ = sjis::fromUtf8(carry_, nullptr, placeholder());
        carry_.clear();
        at_ = converted_.data();
        end_ = at_ + converted_.size();
        return at_ != end_;
    }
    if (!converting_) {
        at_ = buffer_;
        end_ = buffer_ + got;
        return true;
    }
    std::string data = std::move(carry_);
    data.append(buffer_, got);
    std::size_t from = 0;
    if (first_ && data.compare(0, 3, "\xEF\xBB\xBF") == 0) from = 3;
    first_ = false;
    const std::size_t whole = CompleteUtf8Prefix(data.data(), data.size());
    converted_ = whole > from ? sjis::fromUtf8(std::string_view(data).substr(from, whole - from), nullptr,
                                               placeholder())
                              : std::string();
    carry_ = data.substr(whole);
    at_ = converted_.data();
    end_ = at_ + converted_.size();
    // A chunk that held only part of a character: read on.
    return at_ != end_ || Fill();
}
