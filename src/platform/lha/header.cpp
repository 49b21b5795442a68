#include "platform/lha/header.h"

#include <cstring>

#include "platform/dos/dos.h"
#include "platform/lha/crc16.h"
#include "platform/text/sjis.h"

namespace lha {
namespace {

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
void put16(std::vector<std::uint8_t>& v, unsigned x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// Larger level-3 headers are taken for damage rather than read into memory.
constexpr std::uint32_t MaxLevel3Header = 1u << 20;

// What the extended headers contribute.
struct Extensions {
    bool haveName = false, haveDir = false, haveAttr = false, haveUnixTime = false,
         haveWinTime = false, haveHeaderCrc = false, haveSizes = false;
    std::uint64_t packedSize = 0, originalSize = 0;  // the 64-bit sizes of members over 4 GB
    std::string name, dir;
    std::uint8_t attr = 0;
    std::time_t unixTime = 0, winTime = 0;
    std::uint16_t headerCrc = 0;
    std::size_t headerCrcAt = 0;  // offset of the CRC field in the header
};

void takeExtension(std::uint8_t type, const std::uint8_t* d, std::size_t n, std::size_t at,
                   Extensions& x) {
    switch (type) {
    case 0x00:
        if (n >= 2) {
            x.haveHeaderCrc = true;
            x.headerCrc = le16(d);
            x.headerCrcAt = at;
        }
        break;
    case 0x01:
        x.haveName = true;
        x.name.assign(reinterpret_cast<const char*>(d), n);
        break;
    case 0x02:
        x.haveDir = true;
        x.dir.assign(reinterpret_cast<const char*>(d), n);
        break;
    case 0x40:
        if (n >= 2) {
            x.haveAttr = true;
            x.attr = d[0];
        }
        break;
    case 0x41:
        if (n >= 16) {
            // Creation, modification, access: FILETIME ticks of 100 ns since 1601.
            std::uint64_t ft = le32(d + 8) | (std::uint64_t(le32(d + 12)) << 32);
            if (ft >= 116444736000000000ULL) {
                x.haveWinTime = true;
                x.winTime = static_cast<std::time_t>((ft - 116444736000000000ULL) / 10000000ULL);
            }
        }
        break;
    case 0x42:
        if (n >= 16) {
            x.haveSizes = true;
            x.packedSize = le32(d) | (std::uint64_t(le32(d + 4)) << 32);
            x.originalSize = le32(d + 8) | (std::uint64_t(le32(d + 12)) << 32);
        }
        break;
    case 0x54:
        if (n >= 4) {
            x.haveUnixTime = true;
            x.unixTime = static_cast<std::time_t>(le32(d));
        }
        break;
    default:
        break;  // comments, Unix owner and mode, sizes: nothing RUKAN keeps
    }
}

// Walks a chain of extended headers in `h` starting at `at` with the first
// size `next`. Each is type, data, size of the next one (sizeBytes wide).
bool walkExtensions(const std::vector<std::uint8_t>& h, std::size_t at, std::uint32_t next,
                    int sizeBytes, Extensions& x, std::size_t* end = nullptr) {
    if (end) *end = at;
    while (next != 0) {
        if (next < std::uint32_t(1 + sizeBytes) || at + next > h.size()) return false;
        const std::uint8_t* e = h.data() + at;
        std::size_t dataLen = next - 1 - sizeBytes;
        takeExtension(e[0], e + 1, dataLen, at + 1, x);
        const std::uint8_t* s = e + 1 + dataLen;
        at += next;
        next = sizeBytes == 2 ? le16(s) : le32(s);
        if (end) *end = at;
    }
    return true;
}

// Level 1's extended headers follow the base header in the archive and are
// counted in the packed size; they are read one at a time.
bool readLevel1Extensions(ByteInput& in, std::uint64_t at, std::uint16_t next, Extensions& x,
                          std::uint64_t limit, std::uint64_t& total) {
    total = 0;
    std::vector<std::uint8_t> e;
    while (next != 0) {
        if (next < 3 || total + next > limit) return false;
        e.resize(next);
        if (in.read(at, e.data(), next) != next) return false;
        takeExtension(e[0], e.data() + 1, next - 3u, 0, x);
        total += next;
        at += next;
        next = le16(e.data() + next - 2);
    }
    return true;
}

// The position of the first single-byte `c` in a Shift JIS string.
std::size_t findSingleByte(const std::string& s, char c) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == c) return i;
        if (sjis::isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ++i;
    }
    return std::string::npos;
}

// Returns whether the member's own name is empty (a directory entry).
bool applyName(MemberHeader& out, const std::string& baseName, const Extensions& x) {
    std::string name = x.haveName ? x.name : baseName;
    // Some archivers put a comment after the name, behind a NUL.
    name = name.substr(0, name.find('\0'));
    std::string full;
    if (x.haveDir) {
        full = x.dir;
        if (!full.empty() && static_cast<unsigned char>(full.back()) != 0xFF) full += '\xFF';
    }
    full += name;
    // Unix archivers store a symbolic link as a "-lhd-" entry named
    // "name|target". In a member with data "|" is part of a file's name
    // (Linux allows it), never a link.
    const bool entryWithoutData = std::memcmp(out.methodId, "-lhd-", 5) == 0;
    std::size_t bar = entryWithoutData ? findSingleByte(full, '|') : std::string::npos;
    if (bar != std::string::npos) {
        out.symlink = true;
        out.linkTarget = full.substr(bar + 1);
        // Split like any path, the target's "/" may have become 0xFF.
        for (char& c : out.linkTarget)
            if (c == '\xFF') c = '/';
        full.erase(bar);
    }
    out.path = splitStoredPath(full);
    return name.empty();
}

}  // namespace

std::vector<std::string> splitStoredPath(const std::string& name) {
    std::vector<std::string> parts;
    std::string cur;
    for (std::size_t i = 0; i < name.size();) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // A double-byte character only with a valid second byte: "/" can
        // never be one, "\" (0x5C) can.
        unsigned char t = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        std::size_t n = sjis::isLeadByte(c) && ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) ? 2 : 1;
        if (n == 1 && (c == '\\' || c == '/' || c == 0xFF)) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.append(name, i, n);
        }
        i += n;
    }
    parts.push_back(cur);
    // Empty components (leading, doubled or trailing separators) carry no name.
    std::vector<std::string> out;
    for (auto& p : parts)
        if (!p.empty()) out.push_back(p);
    return out;
}

HeaderResult readHeader(ByteInput& in, std::uint64_t offset, MemberHeader& out) {
    std::uint8_t b[32];
    std::size_t got = in.read(offset, b, sizeof b);
    if (got == 0 || b[0] == 0) return HeaderResult::End;
    if (got < 22) return HeaderResult::Truncated;
    int level = b[20];
    out = MemberHeader{};
    out.headerOffset = offset;
    out.level = level;
    std::memcpy(out.methodId, b + 2, 5);
    out.method = methodFromId(out.methodId);
    if (out.methodId[0] != '-' || out.methodId[4] != '-') return HeaderResult::Corrupt;
    out.packedSize = le32(b + 7);
    out.originalSize = le32(b + 11);
    Extensions x;
    bool emptyName = false;
    std::uint64_t level1Extensions = 0;  // counted in a level-1 packed size

    if (level == 0 || level == 1) {
        std::size_t total = std::size_t(b[0]) + 2;
        std::vector<std::uint8_t> h(total);
        if (in.read(offset, h.data(), total) != total) return HeaderResult::Truncated;
        unsigned sum = 0;
        for (std::size_t i = 2; i < total; ++i) sum += h[i];
        if ((sum & 0xFF) != h[1]) return HeaderResult::Corrupt;
        std::size_t nameLen = h[21];
        if (22 + nameLen + 2 > total) return HeaderResult::Corrupt;
        std::string name(reinterpret_cast<const char*>(h.data() + 22), nameLen);
        out.crc = le16(h.data() + 22 + nameLen);
        out.dosTime = le16(h.data() + 15);
        out.dosDate = le16(h.data() + 17);
        out.mtime = dos::fromDosDateTime(out.dosDate, out.dosTime);
        out.headerSize = total;
        if (level == 0) {
            out.attribute = h[19];
            out.osId = 'M';
            // An extension area may follow: Unix ('U') and OS-9/68k ('K')
            // archivers put their system's id, a version byte, then the
            // modification time in Unix seconds.
            std::size_t ext = 24 + nameLen;
            if (total >= ext + 6 && (h[ext] == 'U' || h[ext] == 'K')) {
                out.osId = static_cast<char>(h[ext]);
                x.haveUnixTime = true;
                x.unixTime = static_cast<std::time_t>(le32(h.data() + ext + 2));
            }
        } else {
            if (total < 27 + nameLen) return HeaderResult::Corrupt;
            out.osId = static_cast<char>(h[24 + nameLen]);
            std::uint16_t next = le16(h.data() + total - 2);
            std::uint64_t extTotal = 0;
            // They are counted in the packed size, which bounds them.
            if (!readLevel1Extensions(in, offset + total, next, x, out.packedSize, extTotal))
                return HeaderResult::Corrupt;
            out.packedSize -= extTotal;
            level1Extensions = extTotal;
            out.headerSize = total + extTotal;
        }
        emptyName = applyName(out, name, x);
    } else if (level == 2 || level == 3) {
        std::uint64_t total;
        std::size_t first, sizeBytes = level == 2 ? 2 : 4;
        if (level == 2) {
            total = le16(b);
            first = 24;
        } else {
            if (le16(b) != 4 || got < 32) return HeaderResult::Corrupt;
            total = le32(b + 24);
            first = 28;
            if (total > MaxLevel3Header) return HeaderResult::Corrupt;
        }
        if (total < first + sizeBytes) return HeaderResult::Corrupt;
        // The OS-9/68k archiver counts its level-2 headers 2 bytes short;
        // its extended headers show where the header really ends.
        const bool shortByTwo = level == 2 && b[23] == 'K';
        std::vector<std::uint8_t> h(static_cast<std::size_t>(total + (shortByTwo ? 2 : 0)));
        if (in.read(offset, h.data(), h.size()) != h.size()) return HeaderResult::Truncated;
        out.crc = le16(h.data() + 21);
        out.osId = static_cast<char>(h[23]);
        out.mtime = static_cast<std::time_t>(le32(h.data() + 15));
        out.attribute = 0x20;
        std::uint32_t next = sizeBytes == 2 ? le16(h.data() + first) : le32(h.data() + first);
        std::size_t end = 0;
        if (!walkExtensions(h, first + sizeBytes, next, static_cast<int>(sizeBytes), x, &end))
            return HeaderResult::Corrupt;
        if (shortByTwo) {
            if (end == total + 2) {
                total += 2;
            } else {
                h.resize(static_cast<std::size_t>(total));
                x = Extensions{};
                if (!walkExtensions(h, first + sizeBytes, next, static_cast<int>(sizeBytes), x))
                    return HeaderResult::Corrupt;
            }
        }
        if (x.haveHeaderCrc) {
            std::vector<std::uint8_t> copy = h;
            copy[x.headerCrcAt] = copy[x.headerCrcAt + 1] = 0;
            if (Crc16::of(copy.data(), copy.size()) != x.headerCrc) return HeaderResult::Corrupt;
        }
        out.headerSize = total;
        emptyName = applyName(out, std::string(), x);
    } else {
        return HeaderResult::Corrupt;
    }

    if (x.haveAttr) out.attribute = x.attr;
    if (x.haveSizes) {
        if (x.packedSize < level1Extensions) return HeaderResult::Corrupt;
        out.packedSize = x.packedSize - level1Extensions;
        out.originalSize = x.originalSize;
    }
    // Some archivers store a directory as an empty-named stored member with
    // the directory attribute.
    if (out.method == Method::Stored && out.originalSize == 0 && (out.attribute & 0x10) && !out.symlink &&
        emptyName)
        out.method = Method::Directory;
    if (x.haveWinTime)
        out.mtime = x.winTime;
    else if (x.haveUnixTime)
        out.mtime = x.unixTime;
    if (level >= 2 || x.haveWinTime || x.haveUnixTime) dos::dosDateTime(out.mtime, &out.dosDate, &out.dosTime);
    // Only a directory entry may name nothing (some archivers write one for
    // the folder the archive was made in).
    if (out.path.empty() && !out.isDirectory()) return HeaderResult::Corrupt;
    return HeaderResult::Ok;
}

std::vector<std::uint8_t> writeHeader(const MemberHeader& hd) {
    std::vector<std::uint8_t> v;
    put16(v, 0);  // total size, filled in below
    v.insert(v.end(), hd.methodId, hd.methodId + 5);
    put32(v, static_cast<std::uint32_t>(hd.packedSize));
    put32(v, static_cast<std::uint32_t>(hd.originalSize));
    put32(v, static_cast<std::uint32_t>(hd.mtime));
    v.push_back(0x20);  // where level 0 kept the attribute; readers expect 0x20
    v.push_back(2);
    put16(v, hd.crc);
    v.push_back(static_cast<std::uint8_t>(hd.osId));

    auto extension = [&](std::uint8_t type, const std::string& data) {
        put16(v, static_cast<unsigned>(data.size() + 3));  // the previous one's "next size"
        v.push_back(type);
        v.insert(v.end(), data.begin(), data.end());
    };
    extension(0x00, std::string(2, '\0'));
    std::size_t crcAt = v.size() - 2;
    // A directory entry is all directory name, with an empty file name.
    const std::size_t dirParts = hd.isDirectory() ? hd.path.size() : hd.path.size() - (hd.path.empty() ? 0 : 1);
    extension(0x01, hd.isDirectory() || hd.path.empty() ? std::string() : hd.path.back());
    if (dirParts > 0) {
        std::string dir;
        for (std::size_t i = 0; i < dirParts; ++i) dir += hd.path[i] + '\xFF';
        extension(0x02, dir);
    }
    extension(0x40, std::string{static_cast<char>(hd.attribute), '\0'});
    put16(v, 0);
    // A header whose size has a low byte of 0 would read as the end mark
    // to older readers; one byte of padding avoids it.
    if ((v.size() & 0xFF) == 0) v.push_back(0);
    v[0] = static_cast<std::uint8_t>(v.size());
    v[1] = static_cast<std::uint8_t>(v.size() >> 8);
    std::uint16_t crc = Crc16::of(v.data(), v.size());
    v[crcAt] = static_cast<std::uint8_t>(crc);
    v[crcAt + 1] = static_cast<std::uint8_t>(crc >> 8);
    return v;
}

}  // namespace lha
