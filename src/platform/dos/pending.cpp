// Pending files: written under no name (or a hidden one where the file
// system cannot make a file without a name) and put in place only when
// whole, so that neither a failure nor a killed process leaves part of a
// file under the name it was meant for. A small new file written by one
// write is made under its name at once and removed on a failure: only a
// kill within that write could leave it short.
#include "platform/dos/dos_internal.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstdio>

namespace dos::detail {

namespace {

std::unordered_map<int, PendingFile>& pendingFiles() {
    static std::unordered_map<int, PendingFile> p;
    return p;
}

// A hidden name for the file while it is written; short, so that it fits
// wherever the final name does.
std::string hiddenName() {
    static unsigned counter = 0;
    return ".~rk" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

// A new hidden file in the directory: its descriptor, or -1.
int openHidden(const PendingFile& p, std::string& hidden) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        hidden = hiddenName();
        int fd = ::openat(p.dir->fd, hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Gives a file without a name the name `name` in its directory; never over
// an existing entry.
// The descriptor itself is linked where the process may (it takes a
// capability), saving the kernel a walk through /proc for every file;
// else by its name in /proc.
bool linkUnnamed(int fd, const PendingFile& p, const std::string& name) {
    static bool byDescriptor = true;
    if (byDescriptor) {
        if (::linkat(fd, "", p.dir->fd, name.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != ENOENT && errno != EPERM) return false;
        byDescriptor = false;
    }
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, self, p.dir->fd, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Renames the hidden file over `p.name`; `replace` allows an entry there.
int renameHidden(const PendingFile& p, const std::string& hidden, bool replace) {
    if (replace) return ::renameat(p.dir->fd, hidden.c_str(), p.dir->fd, p.name.c_str()) == 0 ? Ok : fromErrno(errno);
    if (::renameat2(p.dir->fd, hidden.c_str(), p.dir->fd, p.name.c_str(), RENAME_NOREPLACE) == 0) return Ok;
    if (errno != EINVAL && errno != ENOSYS) return fromErrno(errno);
    // A file system that cannot refuse to replace: a hard link never does.
    if (::linkat(p.dir->fd, hidden.c_str(), p.dir->fd, p.name.c_str(), 0) != 0) return fromErrno(errno);
    ::unlinkat(p.dir->fd, hidden.c_str(), 0);
    return Ok;
}

// The target's table learns of the new entry.
void noteCommitted(PendingFile& p) {
    Resolved& r = p.target;
    const bool sameDirectory = p.hostDir == r.hostDir;
    if (r.table && sameDirectory) {
        if (r.exists) absorbChange(r);
        else registerCreated(r, p.name);
    }
}

// A file made under its name that is given up: removed while the name is
// still its own, and no longer shown.
void removeNamed(int fd, const PendingFile& p) {
    struct stat mine, there;
    if (::fstat(fd, &mine) == 0 && ::fstatat(p.dir->fd, p.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
        ::unlinkat(p.dir->fd, p.name.c_str(), 0);
    if (!p.target.table) return;
    const long i = p.target.table->findHost(p.name);
    if (i >= 0) p.target.table->entries[static_cast<std::size_t>(i)].flags &= static_cast<std::uint8_t>(~Present);
}

int commit(int fd, PendingFile& p) {
    if (int f = faultFor(p.target.dosPath, faults::Rename)) return f;
    if (p.named) return Ok;  // in place, and known to its table, since its creation
    // Where nothing was when the file was made, linking it is the check: a
    // link never takes a name that came meanwhile.
    if (!p.replaces && p.temporary.empty()) {
        if (!linkUnnamed(fd, p, p.name)) return errno == EEXIST ? AccessDenied : fromErrno(errno);
        noteCommitted(p);
        return Ok;
    }
    struct stat st;
    bool there = ::fstatat(p.dir->fd, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (there) {
        // Only the file the caller saw is replaced, and never a read-only one.
        if (!p.replaces || st.st_dev != p.dev || st.st_ino != p.ino || !S_ISREG(st.st_mode)) return AccessDenied;
        if (!(st.st_mode & S_IWUSR)) return AccessDenied;
    }
    if (p.temporary.empty()) {
        if (!there) {
            if (!linkUnnamed(fd, p, p.name)) return fromErrno(errno);
        } else {
            // Replacing takes a rename, which needs a name to start from.
            std::string hidden;
            bool linked = false;
            for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
                hidden = hiddenName();
                linked = linkUnnamed(fd, p, hidden);
                if (!linked && errno != EEXIST) break;
            }
            if (!linked) return fromErrno(errno);
            p.temporary = hidden;
        }
    }
    if (!p.temporary.empty()) {
        if (int e = renameHidden(p, p.temporary, there)) return e;
        p.temporary.clear();
    }
    noteCommitted(p);
    return Ok;
}

}  // namespace

int openPending(PendingFile& p) {
    if (p.named) return ::openat(p.dir->fd, p.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    int fd = ::openat(p.dir->fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    return openHidden(p, p.temporary);
}

void notePending(int fd, PendingFile&& p) { pendingFiles().insert_or_assign(fd, std::move(p)); }

void markCommit(int fd) {
    auto it = pendingFiles().find(fd);
    if (it != pendingFiles().end()) it->second.commit = true;
}

int finishPending(int fd) {
    auto it = pendingFiles().find(fd);
    if (it == pendingFiles().end()) return Ok;
    PendingFile& p = it->second;
    int e = p.commit ? commit(fd, p) : Ok;
    if (!p.temporary.empty()) ::unlinkat(p.dir->fd, p.temporary.c_str(), 0);
    if (p.named && (!p.commit || e)) removeNamed(fd, p);
    const bool committing = p.commit;
    pendingFiles().erase(it);
    if (!committing) return Ok;
    return e ? setError(e) : Ok;
}

void resetPending() {
    for (auto& [fd, p] : pendingFiles()) {
        if (!p.temporary.empty()) ::unlinkat(p.dir->fd, p.temporary.c_str(), 0);
        if (p.named) removeNamed(fd, p);
    }
    pendingFiles().clear();
}

}  // namespace dos::detail
