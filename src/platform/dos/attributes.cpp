// DOS attributes over host entries, and DOS date and time words.
#include "platform/dos/dos_internal.h"

#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

namespace dos::detail {

namespace {

constexpr const char* XattrName = "user.DOSATTRIB";
constexpr unsigned Stored = Hidden | System | Archive;

struct AttrState {
    // Where the file system refuses extended attributes, bits set during
    // the run are kept here (by device and inode).
    std::map<std::pair<dev_t, ino_t>, unsigned> overlay;
    // Devices whose file system cannot hold extended attributes at all: no
    // entry there carries stored bits, and none is asked for them again.
    std::vector<dev_t> without;
};

AttrState& attrState() {
    static AttrState s;
    return s;
}

int parseStored(const char* buf, ssize_t n) {
    if (n <= 0) return -1;
    char text[32];
    std::size_t len = static_cast<std::size_t>(n) < sizeof text - 1 ? static_cast<std::size_t>(n) : sizeof text - 1;
    std::memcpy(text, buf, len);
    text[len] = 0;
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 16);
    if (end == text) return -1;
    return static_cast<int>(v & (Stored | ReadOnly));
}

int overlayBits(const struct stat& st) {
    AttrState& s = attrState();
    if (s.overlay.empty()) return -1;
    auto it = s.overlay.find({st.st_dev, st.st_ino});
    return it == s.overlay.end() ? -1 : static_cast<int>(it->second);
}

bool holdsNone(dev_t dev) {
    for (dev_t d : attrState().without)
        if (d == dev) return true;
    return false;
}

// A call on an extended attribute failed: a file system without them marks
// its device. The test fault stands for such a file system.
void noteFailure(dev_t dev) {
    if (errno == EOPNOTSUPP && !holdsNone(dev)) attrState().without.push_back(dev);
}

bool refused() {
    if (!faultState().refuseXattrs) return false;
    errno = EOPNOTSUPP;
    return true;
}

// What a read of the stored bits found, given that neither the overlay nor
// a device without them answers for the entry: -1 when there are none.
int fromRead(const struct stat& st, ssize_t n, const char* buf) {
    if (n < 0) noteFailure(st.st_dev);
    return parseStored(buf, n);
}

// The stored bits `read` (a host call filling a buffer) finds for the entry
// of status `st`, or -1 when there are none.
template <class Read>
int readStored(const struct stat& st, Read read) {
    int o = overlayBits(st);
    if (o >= 0 || holdsNone(st.st_dev)) return o;
    char buf[32];
    const ssize_t n = refused() ? -1 : read(buf, sizeof buf);
    return fromRead(st, n, buf);
}

// The stored hidden/system/archive bits, or -1 when there are none.
int storedBits(const char* hostPath, const struct stat& st) {
    return readStored(st, [&](char* buf, std::size_t size) { return ::getxattr(hostPath, XattrName, buf, size); });
}

#ifndef SYS_getxattrat
#if defined(__x86_64__) || defined(__aarch64__) || defined(__riscv)
#define SYS_getxattrat 464
#endif
#endif

struct XattrArgs {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};

// Reading the stored bits relative to the open directory saves the kernel
// a walk of the whole path for every entry of a listing.
ssize_t getStoredAt(int dirfd, const char* leaf, const char* hostPath, char* buf, std::size_t size) {
#ifdef SYS_getxattrat
    static std::atomic<bool> haveAt{true};
    if (haveAt.load(std::memory_order_relaxed)) {
        XattrArgs args{reinterpret_cast<std::uintptr_t>(buf), static_cast<std::uint32_t>(size), 0};
        long n = ::syscall(SYS_getxattrat, dirfd, leaf, 0, XattrName, &args, sizeof args);
        if (n >= 0 || (errno != ENOSYS && errno != EINVAL && errno != E2BIG)) return n;
        haveAt.store(false, std::memory_order_relaxed);
    }
#else
    (void)dirfd;
    (void)leaf;
#endif
    return ::getxattr(hostPath, XattrName, buf, size);
}

int storedBitsAt(int dirfd, const char* leaf, const char* hostPath, const struct stat& st) {
    return readStored(st, [&](char* buf, std::size_t size) { return getStoredAt(dirfd, leaf, hostPath, buf, size); });
}

// `st` is the followed status. A link's read-only bit is stored like its
// other bits, never read from a mode: the host gives a link no mode of its
// own, and the target's would make removing the link look refused.
unsigned fromStatus(std::string_view name, const struct stat& st, int stored, bool link = false) {
    unsigned a = 0;
    if (S_ISDIR(st.st_mode)) {
        a |= Directory;
    } else if (!S_ISREG(st.st_mode)) {
        a |= System;  // FIFOs, sockets and devices: never opened
    }
    // A directory's read-only bit is stored like its other bits: DOS gives
    // it no effect, while the host's write permission would lock the
    // directory's contents.
    bool dir = S_ISDIR(st.st_mode);
    if (stored >= 0) {
        a |= static_cast<unsigned>(stored) & (dir || link ? Stored | ReadOnly : Stored);
    } else {
        if (S_ISREG(st.st_mode)) a |= Archive;
        if (!name.empty() && name[0] == '.') a |= Hidden;
    }
    if (!link && !(st.st_mode & S_IWUSR) && !(dir && stored >= 0)) a |= ReadOnly;
    return a;
}

std::string_view leafName(const std::string& hostPath) {
    std::string_view name(hostPath);
    std::size_t slash = hostPath.rfind('/');
    if (slash != std::string::npos) name.remove_prefix(slash + 1);
    return name;
}

// A link's stored bits: Linux keeps no user extended attributes on a link
// (the call is refused), so they normally last for the run only.
int linkBits(const std::string& hostPath, const struct stat& link) {
    return readStored(link, [&](char* buf, std::size_t size) { return ::lgetxattr(hostPath.c_str(), XattrName, buf, size); });
}

}  // namespace

bool isHiddenName(std::string_view hostName) { return !hostName.empty() && hostName[0] == '.'; }

unsigned attributesOfPath(const std::string& hostPath, const struct stat& st) {
    return fromStatus(leafName(hostPath), st, storedBits(hostPath.c_str(), st));
}

unsigned attributesOfLink(const std::string& hostPath, const struct stat& link,
                          const struct stat* target) {
    return fromStatus(leafName(hostPath), target ? *target : link, linkBits(hostPath, link), true);
}

unsigned attributesOf(const Resolved& r) {
    struct stat st;
    const bool followed = followedStatus(r, st);
    if (r.statted && S_ISLNK(r.st.st_mode)) return attributesOfLink(r.hostPath, r.st, followed ? &st : nullptr);
    // A root was not stat'ed.
    if (!followed && ::lstat(r.hostPath.c_str(), &st) != 0) return 0;
    if (r.dirHandle) return attributesAt(r.dirHandle->fd, r.leaf, r.hostPath, st);
    return attributesOfPath(r.hostPath, st);
}

unsigned attributesAt(int dirfd, std::string_view leaf, const std::string& hostPath,
                      const struct stat& st) {
    return fromStatus(leaf, st, storedBitsAt(dirfd, leaf.data(), hostPath.c_str(), st));
}

StoredRead readStoredAt(int dirfd, const char* leaf, const char* hostPath) {
    StoredRead r{};
    const ssize_t n = getStoredAt(dirfd, leaf, hostPath, r.bytes, sizeof r.bytes);
    r.length = static_cast<int>(n);
    r.error = n < 0 ? errno : 0;
    return r;
}

unsigned attributesRead(std::string_view leaf, const struct stat& st, const StoredRead& read) {
    int stored = overlayBits(st);
    if (stored < 0 && !holdsNone(st.st_dev)) {
        errno = read.error;
        stored = fromRead(st, refused() ? -1 : read.length, read.bytes);
    }
    return fromStatus(leaf, st, stored);
}

void resetAttributes() {
    attrState().overlay.clear();
    faultState().refuseXattrs = false;
    attrState().without.clear();
}

void forgetMissingXattrs() { attrState().without.clear(); }

}  // namespace dos::detail

namespace dos {

using namespace detail;

namespace {

// The local date and time of one minute, as the last conversion found them.
// A listing converts the times of thousands of entries, which mostly share
// their minutes with others (files made or unpacked together). A zone's
// offset is whole minutes and changes on a minute's boundary, so the local
// second within a minute is the host's: only another minute needs the zone.
struct MinuteWords {
    bool known = false;
    long zone = 0;  // the zone the words are of (tzset may change it)
    const char* zoneName = nullptr;
    std::time_t minute = 0;
    std::uint16_t date = 0, time = 0;  // time without its seconds
    bool clamped = false;              // a limit's words, whatever the second
};

std::time_t minuteOf(std::time_t t) { return t >= 0 ? t / 60 : -1 - (-1 - t) / 60; }

}  // namespace

void dosDateTime(std::time_t t, std::uint16_t* date, std::uint16_t* time) {
    static MinuteWords last;
    const std::time_t minute = minuteOf(t);
    if (last.known && last.minute == minute && last.zone == ::timezone && last.zoneName == ::tzname[0]) {
        *date = last.date;
        *time = last.clamped ? last.time : static_cast<std::uint16_t>(last.time | ((t - minute * 60) / 2));
        return;
    }
    struct tm tm {};
    bool clamped = true;
    if (!::localtime_r(&t, &tm) || tm.tm_year < 80) {
        *date = dosDate(1980, 1, 1);
        *time = 0;
    } else if (tm.tm_year > 207) {
        *date = dosDate(2107, 12, 31);
        *time = dosTime(23, 59, 58);
    } else {
        *date = dosDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        *time = dosTime(tm.tm_hour, tm.tm_min, tm.tm_sec);
        clamped = false;
    }
    // An offset of odd seconds (old local mean times) is not kept.
    if (!clamped && (tm.tm_gmtoff % 60 != 0 || tm.tm_sec != t - minute * 60)) {
        last.known = false;
        return;
    }
    last = MinuteWords{true,  ::timezone, ::tzname[0], minute, *date,
                       static_cast<std::uint16_t>(clamped ? *time : *time & ~31u), clamped};
}

std::time_t fromDosDateTime(std::uint16_t date, std::uint16_t time) {
    struct tm tm {};
    tm.tm_year = 80 + (date >> 9);
    tm.tm_mon = ((date >> 5) & 15) - 1;
    tm.tm_mday = date & 31;
    tm.tm_hour = time >> 11;
    tm.tm_min = (time >> 5) & 63;
    tm.tm_sec = (time & 31) * 2;
    tm.tm_isdst = -1;
    // mktime reads the zone file again on every call, a stat per copied
    // file. The zone's offset found through localtime_r, which reads it
    // once, gives the same instant wherever the local time exists exactly
    // once; anything else (a day 0, a time the clock skipped) is left to
    // mktime.
    struct tm utc = tm;
    const std::time_t asUtc = ::timegm(&utc);
    std::time_t t = asUtc;
    struct tm lt {};
    for (int round = 0; round < 2; ++round) {
        if (!::localtime_r(&t, &lt)) return ::mktime(&tm);
        t = asUtc - lt.tm_gmtoff;
    }
    if (::localtime_r(&t, &lt) && lt.tm_year == tm.tm_year && lt.tm_mon == tm.tm_mon
        && lt.tm_mday == tm.tm_mday && lt.tm_hour == tm.tm_hour && lt.tm_min == tm.tm_min
        && lt.tm_sec == tm.tm_sec)
        return t;
    return ::mktime(&tm);
}


std::uint16_t dosDate(int year, int month, int day) {
    if (year < 1980) return static_cast<std::uint16_t>((1 << 5) | 1);
    if (year > 2107) return static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
    return static_cast<std::uint16_t>(((year - 1980) << 9) | ((month & 15) << 5) | (day & 31));
}

std::uint16_t dosTime(int hour, int minute, int second) {
    return static_cast<std::uint16_t>(((hour & 31) << 11) | ((minute & 63) << 5) | ((second / 2) & 31));
}

int getfileattr(const char* path, unsigned* attr) {
    Resolved r;
    if (int e = resolve(path, Want::Existing, r, true)) return setError(e);
    struct stat st;
    if (!r.statted && !followedStatus(r, st) && ::lstat(r.hostPath.c_str(), &st) != 0)
        return setError(FileNotFound);
    const unsigned a = attributesOf(r);
    // A command that picks a marked file by its attributes searches for it next.
    if (r.statted && r.table && !S_ISLNK(r.st.st_mode))
        noteFound(*r.table, static_cast<std::uint32_t>(r.index), r.st, static_cast<int>(a));
    if (attr) *attr = a;
    return Ok;
}

int setfileattr(const char* path, unsigned attr) {
    Resolved r;
    if (int e = resolve(path, Want::Existing, r)) return setError(e);
    if (int f = faultFor(r.dosPath, faults::SetAttr)) return setError(f);
    if (r.parts.empty()) return setError(AccessDenied);  // a root has no attributes
    // A link's attributes are its own, a dangling link's too: nothing here
    // reaches what it points to.
    const bool link = r.statted && S_ISLNK(r.st.st_mode);
    struct stat st;
    if (!followedStatus(r, st)) {
        if (!link) return setError(FileNotFound);
        st = r.st;
    }
    bool dir = S_ISDIR(st.st_mode);
    if ((attr & Volume) || ((attr & Directory) && !dir)) return setError(AccessDenied);

    unsigned bits = attr & Stored;
    unsigned fallback = (S_ISREG(st.st_mode) ? Archive : 0u)
                        | (isHiddenName(r.hostPath.substr(r.hostPath.rfind('/') + 1)) ? Hidden : 0u);
    if (link) {
        // The host gives a link no mode of its own (chmod would change the
        // target's): its read-only bit is stored with the others.
        bits |= attr & ReadOnly;
    } else if (dir) {
        bits |= attr & ReadOnly;
        if (!(st.st_mode & S_IWUSR)) fallback |= ReadOnly;
    } else {
        mode_t mode = st.st_mode & 07777;
        mode_t want = (attr & ReadOnly) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
        if (want != mode && ::chmod(r.hostPath.c_str(), want) != 0) return setError(fromErrno(errno));
    }
    AttrState& s = attrState();
    auto key = link ? std::make_pair(r.st.st_dev, r.st.st_ino) : std::make_pair(st.st_dev, st.st_ino);
    int rc = -1;
    const dev_t device = link ? r.st.st_dev : st.st_dev;
    if (!holdsNone(device) && !refused()) {
        const char* p = r.hostPath.c_str();
        if (bits == fallback) {
            rc = link ? ::lremovexattr(p, XattrName) : ::removexattr(p, XattrName);
            if (rc != 0 && errno == ENODATA) rc = 0;
        } else {
            char buf[16];
            int n = std::snprintf(buf, sizeof buf, "0x%x", bits);
            const auto len = static_cast<std::size_t>(n);
            rc = link ? ::lsetxattr(p, XattrName, buf, len, 0) : ::setxattr(p, XattrName, buf, len, 0);
        }
        if (rc != 0) noteFailure(device);
    }
    if (rc == 0) {
        s.overlay.erase(key);
    } else if (bits == fallback) {
        s.overlay.erase(key);
    } else {
        s.overlay[key] = bits;  // kept for the run where the file system cannot store it
    }
    return Ok;
}

int access(const char* path, int mode) {
    Resolved r;
    // Whether the entry is writable reads its attributes by its path.
    if (int e = resolve(path, Want::Existing, r, !(mode & 2))) return setError(e);
    if (mode & 2) {
        struct stat st;
        if (!followedStatus(r, st)) return setError(FileNotFound);
        // Through a link both the link's own read-only and the target's refuse.
        if ((attributesOf(r) & ReadOnly) || (attributesOfPath(r.hostPath, st) & ReadOnly))
            return setError(AccessDenied);
    }
    return Ok;
}

}  // namespace dos
