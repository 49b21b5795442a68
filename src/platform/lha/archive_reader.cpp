#include "platform/lha/archive_reader.h"

#include <algorithm>

#include "platform/lha/crc16.h"

namespace lha {

namespace {

// Self-extracting archives put their program first: DOS, Windows and OS/2
// executables, CP/M and X68000 programs, Amiga and Atari ones. None has
// more than this before its archive.
constexpr std::uint64_t MaxPrefix = 1 << 20;

bool isMethodChar(std::uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

// A header at `offset` that a reader can take for the start of the archive.
bool plausibleStart(ByteInput& in, std::uint64_t offset) {
    MemberHeader h, next;
    const std::uint64_t size = in.size();
    if (readHeader(in, offset, h) != HeaderResult::Ok || h.dataOffset() > size ||
        h.packedSize > size - h.dataOffset())
        return false;
    std::uint64_t after = h.dataOffset() + h.packedSize;
    if (after == size) return true;
    HeaderResult r = readHeader(in, after, next);
    return r == HeaderResult::Ok || r == HeaderResult::End;
}

}  // namespace

namespace {

// Whether the members from `offset` on follow each other up to the end of
// the file, as an archive's do (an end mark may leave a little padding); a
// header inside a program (its own help text, say) is followed by more
// program instead.
bool chainsToEnd(ByteInput& in, std::uint64_t offset) {
    constexpr std::uint64_t Padding = 256;  // CP/M records, Amiga hunk ends
    const std::uint64_t size = in.size();
    for (;;) {
        MemberHeader h;
        HeaderResult r = readHeader(in, offset, h);
        if (r == HeaderResult::End) return size - offset <= Padding;
        if (r != HeaderResult::Ok || h.dataOffset() > size || h.packedSize > size - h.dataOffset()) return false;
        offset = h.dataOffset() + h.packedSize;
        if (offset == size) return true;
    }
}

// Classic Mac archivers store a file as MacBinary: a 128-byte header, then
// the data fork and the resource fork, each padded to 128 bytes. A reader
// on any other system keeps the data fork alone. Level-0 headers carry no
// system id, so their members stay as stored.
class MacBinaryFilter {
public:
    MacBinaryFilter(std::uint64_t total, const ByteSink& sink) : total_(total), sink_(sink) {}

    bool operator()(const std::uint8_t* p, std::size_t n) {
        if (!decided_) {
            std::size_t k = std::min(n, Header - head_.size());
            head_.insert(head_.end(), p, p + k);
            p += k;
            n -= k;
            if (head_.size() < Header) return true;
            decide();
            if (!mac_ && !sink_(head_.data(), head_.size())) return false;
            pos_ = Header;
        }
        if (!mac_) return n == 0 || sink_(p, n);
        // Only the data fork's bytes go on.
        std::uint64_t from = pos_, to = pos_ + n;
        pos_ = to;
        std::uint64_t a = std::max<std::uint64_t>(from, Header), b = std::min<std::uint64_t>(to, Header + dataLength_);
        return a >= b || sink_(p + (a - from), static_cast<std::size_t>(b - a));
    }
    // A member shorter than a MacBinary header goes on as it is.
    bool finish() { return decided_ || head_.empty() || sink_(head_.data(), head_.size()); }

private:
    static constexpr std::size_t Header = 128;
    static std::uint64_t be32(const std::uint8_t* p) {
        return (std::uint64_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    }
    void decide() {
        decided_ = true;
        const std::uint8_t* h = head_.data();
        if (h[0] != 0 || h[1] < 1 || h[1] > 63 || h[74] != 0 || h[82] != 0) return;
        std::uint64_t data = be32(h + 83), rsrc = be32(h + 87);
        auto padded = [](std::uint64_t x) { return (x + 127) / 128 * 128; };
        if (Header + padded(data) + padded(rsrc) == total_ || Header + padded(data) + rsrc == total_) {
            mac_ = true;
            dataLength_ = data;
        }
    }

    std::uint64_t total_;
    const ByteSink& sink_;
    std::vector<std::uint8_t> head_;
    bool decided_ = false, mac_ = false;
    std::uint64_t pos_ = 0, dataLength_ = 0;
};

bool mayBeMacBinary(const MemberHeader& m) {
    return m.originalSize >= 128 && m.osId == 'm';
}

}  // namespace

bool findFirstHeader(ByteInput& in, std::uint64_t& offset) {
    const std::uint64_t size = in.size();
    if (plausibleStart(in, 0)) {
        offset = 0;
        return true;
    }
    constexpr std::size_t Window = 1 << 16;
    std::vector<std::uint8_t> buf(Window + 8);
    bool found = false;
    for (std::uint64_t at = 0; at < std::min(size, MaxPrefix); at += Window) {
        std::size_t n = in.read(at, buf.data(), buf.size());
        // The method id "-xxx-" sits two bytes into every header level.
        for (std::size_t i = 2; i + 5 <= n && i < Window + 2; ++i) {
            if (buf[i] != '-' || buf[i + 4] != '-' || !isMethodChar(buf[i + 1]) || !isMethodChar(buf[i + 2]) ||
                !isMethodChar(buf[i + 3]))
                continue;
            std::uint64_t candidate = at + i - 2;
            if (candidate == 0 || !plausibleStart(in, candidate)) continue;
            if (chainsToEnd(in, candidate)) {
                offset = candidate;
                return true;
            }
            // Kept in case no later header does better.
            if (!found) offset = candidate;
            found = true;
        }
    }
    return found;
}

ArchiveContents scanArchive(ByteInput& in) {
    ArchiveContents a;
    const std::uint64_t size = in.size();
    std::uint64_t offset = 0;
    MemberHeader first;
    // A plain archive starts with a header (or is empty); anything else
    // may be a program with the archive after it.
    HeaderResult r0 = readHeader(in, 0, first);
    if (r0 != HeaderResult::Ok && size > 1 && findFirstHeader(in, offset)) a.start = offset;
    for (;;) {
        MemberHeader h;
        HeaderResult r = readHeader(in, offset, h);
        if (r == HeaderResult::End) break;
        if (r != HeaderResult::Ok || h.dataOffset() > size || h.packedSize > size - h.dataOffset()) {
            a.damaged = true;
            if (r == HeaderResult::Ok) {
                a.truncatedMember = true;
                a.truncated = std::move(h);
            }
            break;
        }
        offset = h.dataOffset() + h.packedSize;
        a.members.push_back(std::move(h));
    }
    a.endOffset = offset;
    return a;
}

ExtractResult extractData(ByteInput& in, const MemberHeader& m, const ByteSink& out) {
    Crc16 crc;
    const bool mac = mayBeMacBinary(m);
    MacBinaryFilter dataFork(m.originalSize, out);
    auto checked = [&](const std::uint8_t* p, std::size_t n) {
        crc.update(p, n);
        return mac ? dataFork(p, n) : out(p, n);
    };
    std::uint64_t at = m.dataOffset();
    const std::uint64_t end = at + m.packedSize;
    if (isStoredMethod(m.method)) {
        if (m.packedSize != m.originalSize) return ExtractResult::Corrupt;
        std::vector<std::uint8_t> buf(std::min<std::uint64_t>(m.packedSize, 1 << 18) + 1);
        while (at < end) {
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), end - at));
            if (in.read(at, buf.data(), n) != n) return ExtractResult::Corrupt;
            if (!checked(buf.data(), n)) return ExtractResult::WriteFailed;
            at += n;
        }
    } else if (canDecode(m.method)) {
        auto source = [&](std::uint8_t* p, std::size_t n) -> std::size_t {
            std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(n, end - at));
            k = k ? in.read(at, p, k) : 0;
            at += k;
            return k;
        };
        switch (decode(m.method, source, m.originalSize, checked)) {
        case DecodeResult::Ok: break;
        case DecodeResult::Corrupt: return ExtractResult::Corrupt;
        case DecodeResult::SinkFailed: return ExtractResult::WriteFailed;
        }
    } else if (m.method == Method::Directory) {
        return ExtractResult::Ok;
    } else {
        return ExtractResult::Unsupported;
    }
    if (mac && !dataFork.finish()) return ExtractResult::WriteFailed;
    return crc.value() == m.crc ? ExtractResult::Ok : ExtractResult::CrcError;
}

}  // namespace lha
