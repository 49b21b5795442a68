// File handles (_lopen, _lcreat, _lread, _lwrite, _llseek, _lclose) and the
// opening rules shared with stdio.
#include "platform/dos/dos_internal.h"

#include <fcntl.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dos::detail {

namespace {

struct Handles {
    std::vector<std::string> dosPaths;  // by descriptor; empty: not ours
    std::vector<char> ours;
    // Modification time of the file as the handle last knew it; a write or a
    // size change through the handle makes it unknown (tv_nsec -1).
    std::vector<struct timespec> mtimes;
    // For a file opened to read by _lopen: its size at the open and the
    // position, kept by the handle calls (-1: not kept). A read that comes
    // short at that size ends there instead of asking the file again.
    std::vector<long long> ends, positions;
    // The last read came to that size and the host cut it short there: the
    // file is as long as it was at the open, without asking it.
    std::vector<char> endsAsOpened;
};

Handles& handles() {
    static Handles h;
    return h;
}

constexpr struct timespec Unknown{0, -1};

void registerHandle(int fd, const std::string& dosPath, const struct timespec& mtime, long long size) {
    Handles& h = handles();
    if (static_cast<std::size_t>(fd) >= h.ours.size()) {
        h.ours.resize(static_cast<std::size_t>(fd) + 1, 0);
        h.dosPaths.resize(static_cast<std::size_t>(fd) + 1);
        h.mtimes.resize(static_cast<std::size_t>(fd) + 1, Unknown);
        h.ends.resize(static_cast<std::size_t>(fd) + 1, -1);
        h.positions.resize(static_cast<std::size_t>(fd) + 1, -1);
        h.endsAsOpened.resize(static_cast<std::size_t>(fd) + 1, 0);
    }
    h.ours[fd] = 1;
    h.dosPaths[fd] = dosPath;
    h.mtimes[fd] = mtime;
    h.ends[fd] = size;
    h.positions[fd] = -1;
    h.endsAsOpened[fd] = 0;
}

void touched(int fd) {
    handles().mtimes[fd] = Unknown;
    handles().positions[fd] = -1;
    handles().endsAsOpened[fd] = 0;
}

// A file just opened to read by _lopen: its position is kept from 0.
void keepPosition(int fd) {
    Handles& h = handles();
    if (h.ends[fd] >= 0) h.positions[fd] = 0;
}

// Opens a host file that must be a regular file. O_NONBLOCK keeps a FIFO
// that appears between the check and the open from blocking. It stays on:
// it has no effect on a regular file's reads and writes.
int openRegular(const Resolved& r, int flags, struct stat& st) {
    int fd = ::openat(r.atDir(), r.atName(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

// A created file (host name `name`) carries the archive bit and the hidden
// and system bits asked for. A file the call made itself has no stored bits
// to remove.
void applyCreateAttributes(int fd, std::string_view name, unsigned attr, bool made, mode_t mode) {
    unsigned bits = (attr & (Hidden | System)) | Archive;
    unsigned fallback = Archive | (isHiddenName(name) ? Hidden : 0u);
    if (bits != fallback) {
        char buf[16];
        int n = std::snprintf(buf, sizeof buf, "0x%x", bits);
        (void)::fsetxattr(fd, "user.DOSATTRIB", buf, static_cast<std::size_t>(n), 0);
    } else if (!made) {
        (void)::fremovexattr(fd, "user.DOSATTRIB");
    }
    if (attr & ReadOnly) {
        struct stat st;
        if (mode == 0 && ::fstat(fd, &st) == 0) mode = st.st_mode;
        if (mode != 0) (void)::fchmod(fd, mode & 07555);
    }
}

// Writing through a link obeys the target's read-only and the link's own.
bool linkReadOnly(const Resolved& r) {
    return r.statted && S_ISLNK(r.st.st_mode) && (attributesOf(r) & ReadOnly);
}

}  // namespace

int openExisting(const char* path, int flags) {
    Resolved r;
    if (int e = resolve(path, Want::Existing, r, true)) return -setError(e);
    if (int f = faultFor(r.dosPath, faults::Open)) return -setError(f);
    struct stat st;
    if (!followedStatus(r, st)) return -setError(FileNotFound);
    if (!S_ISREG(st.st_mode)) return -setError(AccessDenied);
    bool write = (flags & O_ACCMODE) != O_RDONLY;
    if (write && (!(st.st_mode & S_IWUSR) || linkReadOnly(r))) return -setError(AccessDenied);  // read-only file
    int fd = openRegular(r, flags, st);
    if (fd < 0) return -setError(fromErrno(errno));
    registerHandle(fd, r.dosPath, st.st_mtim, write ? -1 : static_cast<long long>(st.st_size));
    return fd;
}

int createFile(const char* path, unsigned attr, int flags) {
    Resolved r;
    if (int e = resolve(path, Want::Create, r)) return -setError(e);
    if (int f = faultFor(r.dosPath, faults::Create)) return -setError(f);
    int fd;
    mode_t mode;
    if (r.exists) {
        struct stat st;
        if (!followedStatus(r, st)) return -setError(FileNotFound);
        if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR) || linkReadOnly(r)) return -setError(AccessDenied);
        fd = openRegular(r, flags | O_TRUNC, st);
        if (fd < 0) return -setError(fromErrno(errno));
        mode = st.st_mode;
    } else {
        // O_EXCL never opens what is there, so the new entry is a regular
        // file of our own: nothing to check after the open.
        fd = ::openat(r.atDir(), r.atName(), flags | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) return -setError(errno == EEXIST ? AccessDenied : fromErrno(errno));
        registerCreated(r, r.hostPath.substr(r.hostPath.rfind('/') + 1));
        mode = 0;  // read when needed
    }
    applyCreateAttributes(fd, std::string_view(r.hostPath).substr(r.hostPath.rfind('/') + 1), attr, !r.exists, mode);
    registerHandle(fd, r.dosPath, Unknown, -1);
    return fd;
}

int createPending(const char* path, unsigned attr, bool onlyNew, bool named) {
    PendingFile p;
    if (int e = resolve(path, Want::Create, p.target, true)) return -setError(e);
    const Resolved& r = p.target;
    if (r.exists && onlyNew) return -setError(FileExists);
    if (int f = faultFor(r.dosPath, faults::Create)) return -setError(f);
    p.hostDir = r.hostDir;
    p.name = r.leaf;
    p.dir = r.dirHandle;
    if (r.exists) {
        struct stat st;
        if (!followedStatus(r, st)) return -setError(FileNotFound);
        if (!S_ISREG(st.st_mode)) return -setError(AccessDenied);
        p.replaces = true;
        p.dev = st.st_dev;
        p.ino = st.st_ino;
        if (r.statted && S_ISLNK(r.st.st_mode)) {
            // A link is written through, as _lcreat does: the file it names
            // is the one replaced.
            char* real = ::realpath(r.hostPath.c_str(), nullptr);
            if (!real) return -setError(FileNotFound);
            std::string target = real;
            std::free(real);
            p.hostDir = target.substr(0, std::max<std::size_t>(target.rfind('/'), 1));
            p.name = target.substr(target.rfind('/') + 1);
            p.dir = nullptr;
        }
    }
    if (!p.dir) {
        int d = ::open(p.hostDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (d < 0) return -setError(fromErrno(errno));
        p.dir = std::make_shared<const DirHandle>(d);
    }
    p.named = named;
    int fd = openPending(p);
    if (fd < 0) return -setError(p.named && errno == EEXIST ? FileExists : fromErrno(errno));
    if (p.named) registerCreated(r, p.name);
    applyCreateAttributes(fd, p.name, attr, true, 0);
    registerHandle(fd, r.dosPath, Unknown, -1);
    notePending(fd, std::move(p));
    return fd;
}

bool isHandle(int fd) {
    const Handles& h = handles();
    return fd >= 0 && static_cast<std::size_t>(fd) < h.ours.size() && h.ours[fd];
}

const std::string& handlePath(int fd) { return handles().dosPaths[fd]; }

int closeHandle(int fd) {
    if (!isHandle(fd)) return InvalidHandle;
    const int committed = finishPending(fd);
    handles().ours[fd] = 0;
    handles().dosPaths[fd].clear();
    handles().mtimes[fd] = Unknown;
    handles().ends[fd] = handles().positions[fd] = -1;
    handles().endsAsOpened[fd] = 0;
    const int closed = ::close(fd) == 0 ? Ok : fromErrno(errno);
    return committed ? committed : closed;
}

long long readHandle(int fd, void* buffer, std::size_t count) {
    if (int f = faultFor(handlePath(fd), faults::Read)) return -setError(f);
    Handles& h = handles();
    long long& position = h.positions[fd];
    h.endsAsOpened[fd] = 0;
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0) {
            position = -1;
            if (errno == EINTR) continue;
            return -setError(ReadFault);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        // A short read that reached the size the file had at its open is
        // its end (what grew since is read by the next call).
        if (position >= 0) {
            position += n;
            if (position >= h.ends[fd]) {
                h.endsAsOpened[fd] = position == h.ends[fd] && done < count;
                break;
            }
        }
    }
    return static_cast<long long>(done);
}

long long writeHandle(int fd, const void* buffer, std::size_t count) {
    if (int f = faultFor(handlePath(fd), faults::Write)) return -setError(f);
    touched(fd);
    bool full = false;
    std::size_t allowed = allowedWrite(count, &full);
    std::size_t done = 0;
    while (done < allowed) {
        ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, allowed - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -setError(errno == ENOSPC || errno == EDQUOT ? DiskFull : WriteFault);
        }
        done += static_cast<std::size_t>(n);
    }
    if (full) return -setError(DiskFull);
    return static_cast<long long>(done);
}

void resetHandles() {
    resetPending();
    Handles& h = handles();
    for (std::size_t fd = 0; fd < h.ours.size(); ++fd)
        if (h.ours[fd]) ::close(static_cast<int>(fd));
    h.ours.clear();
    h.dosPaths.clear();
    h.mtimes.clear();
    h.ends.clear();
    h.positions.clear();
    h.endsAsOpened.clear();
}

}  // namespace dos::detail

namespace dos {

using namespace detail;

HFILE _lopen(const char* path, int mode) {
    // The bits above the access mode are sharing modes, which a single
    // process on the host has no use for.
    int access = mode & 3;
    int flags = access == OF_WRITE ? O_WRONLY : access == OF_READWRITE ? O_RDWR : O_RDONLY;
    int fd = openExisting(path, flags);
    if (fd < 0) return HFILE_ERROR;
    keepPosition(fd);
    return fd;
}

HFILE _lcreat(const char* path, int attribute) {
    int fd = createFile(path, static_cast<unsigned>(attribute), O_RDWR);
    return fd < 0 ? HFILE_ERROR : fd;
}

unsigned _lread(HFILE file, void* buffer, unsigned count) {
    if (!isHandle(file)) {
        setError(InvalidHandle);
        return static_cast<unsigned>(-1);
    }
    long long n = readHandle(file, buffer, count);
    return n < 0 ? static_cast<unsigned>(-1) : static_cast<unsigned>(n);
}

unsigned _lwrite(HFILE file, const void* buffer, unsigned count) {
    if (!isHandle(file)) {
        setError(InvalidHandle);
        return static_cast<unsigned>(-1);
    }
    if (count == 0) {
        // A write of nothing sets the end of the file, as DOS does.
        touched(file);
        off_t here = ::lseek(file, 0, SEEK_CUR);
        if (here < 0 || ::ftruncate(file, here) != 0) return static_cast<unsigned>(-setError(AccessDenied));
        return 0;
    }
    long long n = writeHandle(file, buffer, count);
    return n < 0 ? static_cast<unsigned>(-1) : static_cast<unsigned>(n);
}

long _llseek(HFILE file, long offset, int origin) {
    if (!isHandle(file)) {
        setError(InvalidHandle);
        return -1;
    }
    off_t r = ::lseek(file, offset, origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET);
    long long& position = handles().positions[file];
    handles().endsAsOpened[file] = 0;
    if (r < 0) {
        position = -1;
        setError(AccessDenied);
        return -1;
    }
    if (position >= 0) position = r;
    return static_cast<long>(r);
}

long filelength(HFILE file) {
    if (!isHandle(file)) {
        setError(InvalidHandle);
        return -1;
    }
    if (handles().endsAsOpened[file]) return static_cast<long>(handles().ends[file]);
    struct stat st;
    if (::fstat(file, &st) != 0) {
        setError(AccessDenied);
        return -1;
    }
    return static_cast<long>(st.st_size);
}

HFILE _lcreatPending(const char* path, int attribute) {
    int fd = createPending(path, static_cast<unsigned>(attribute), false, false);
    return fd < 0 ? HFILE_ERROR : fd;
}

HFILE _lcreatNewPending(const char* path, int attribute, bool small) {
    int fd = createPending(path, static_cast<unsigned>(attribute), true, small);
    return fd < 0 ? HFILE_ERROR : fd;
}

int commitFile(HFILE file) {
    if (!isHandle(file)) return setError(InvalidHandle);
    markCommit(file);
    return setError(closeHandle(file));
}

HFILE _lclose(HFILE file) {
    int e = closeHandle(file);
    if (e) {
        setError(e);
        return HFILE_ERROR;
    }
    return 0;
}

int getftime(HFILE file, std::uint16_t* date, std::uint16_t* time) {
    if (!isHandle(file)) return setError(InvalidHandle);
    // The time the handle knows from its open or its last setftime, unless
    // it wrote since.
    struct timespec m = handles().mtimes[file];
    if (m.tv_nsec < 0) {
        struct stat st;
        if (::fstat(file, &st) != 0) return setError(InvalidHandle);
        m = st.st_mtim;
    }
    std::uint16_t d, t;
    dosDateTime(m.tv_sec, &d, &t);
    if (date) *date = d;
    if (time) *time = t;
    return Ok;
}

int setftime(HFILE file, std::uint16_t date, std::uint16_t time) {
    if (!isHandle(file)) return setError(InvalidHandle);
    if (int f = faultFor(handlePath(file), faults::SetTime)) return setError(f);
    // Files copied together mostly carry the same date and time: the words
    // last converted are not converted again while the zone stays.
    static struct {
        bool known = false;
        std::uint16_t date = 0, time = 0;
        long zone = 0;
        const char* zoneName = nullptr;
        std::time_t instant = 0;
    } last;
    if (!last.known || last.date != date || last.time != time || last.zone != ::timezone
        || last.zoneName != ::tzname[0]) {
        const std::time_t instant = fromDosDateTime(date, time);
        last = {true, date, time, ::timezone, ::tzname[0], instant};
    }
    struct timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[0].tv_sec = 0;
    times[1].tv_sec = last.instant;
    times[1].tv_nsec = 0;
    if (::futimens(file, times) != 0) return setError(fromErrno(errno));
    handles().mtimes[file] = times[1];
    return Ok;
}

}  // namespace dos
