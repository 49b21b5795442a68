#include "platform/lha/archive_reader.h"

#include <algorithm>

#include "platform/lha/crc16.h"

namespace lha {

ArchiveContents scanArchive(ByteInput& in) {
    ArchiveContents a;
    const std::uint64_t size = in.size();
    std::uint64_t offset = 0;
    for (;;) {
        MemberHeader h;
        HeaderResult r = readHeader(in, offset, h);
        if (r == HeaderResult::End) break;
        if (r != HeaderResult::Ok || h.dataOffset() > size || h.packedSize > size - h.dataOffset()) {
            a.damaged = true;
            break;
        }
        offset = h.dataOffset() + h.packedSize;
        a.members.push_back(std::move(h));
    }
    a.endOffset = offset;
    return a;
}

ExtractResult extractData(ByteInput& in, const MemberHeader& m, const ByteSink& sink) {
    Crc16 crc;
    auto checked = [&](const std::uint8_t* p, std::size_t n) {
        crc.update(p, n);
        return sink(p, n);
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
    return crc.value() == m.crc ? ExtractResult::Ok : ExtractResult::CrcError;
}

}  // namespace lha
