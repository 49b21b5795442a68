// Make and remove directory, delete, rename: the DOS rules over host calls.
#include "platform/dos/dos_internal.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>

#include <cerrno>
#include <algorithm>
#include <climits>

namespace dos::detail {

namespace {

std::string leafOf(const std::string& hostPath) { return hostPath.substr(hostPath.rfind('/') + 1); }

bool sameHostEntry(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
           && sa.st_ino == sb.st_ino;
}

// The directory is the current directory of some drive (or the host's).
bool isCurrentDirectory(const Resolved& r) {
    for (unsigned d = 1; d <= static_cast<unsigned>(Drives); ++d) {
        const auto& cwd = currentDir(d);
        if (cwd.empty()) continue;
        if (d == r.drive && cwd == r.parts) return true;
    }
    char here[PATH_MAX];
    return ::getcwd(here, sizeof here) && sameHostEntry(here, r.hostPath);
}

// The entry went. A file's directory is not stat'ed for its new stamp: the
// table stays right for the names it shows (a later miss reads the directory
// again), which is all a walk that deletes file after file looks up. A
// directory's parent takes its stamp, as the walk goes on from there.
void forget(const Resolved& r, bool absorb) {
    if (!r.table || r.index < 0) return;
    r.table->entries[r.index].flags &= static_cast<std::uint8_t>(~Present);
    if (absorb) absorbChange(r);
}

}  // namespace

}  // namespace dos::detail

namespace dos {

using namespace detail;

int mkdir(const char* path) {
    Resolved r;
    if (int e = resolve(path, Want::Create, r)) return setError(e == FileNotFound ? PathNotFound : e);
    if (r.exists) return setError(AccessDenied);
    if (int f = faultFor(r.dosPath, faults::MakeDir)) return setError(f);
    if (::mkdir(r.hostPath.c_str(), 0777) != 0) return setError(fromErrno(errno));
    registerCreated(r, leafOf(r.hostPath));
    return Ok;
}

int rmdir(const char* path) {
    Resolved r;
    int e = resolve(path, Want::Existing, r);
    if (e) return setError(e == FileNotFound ? PathNotFound : e);
    if (r.parts.empty()) return setError(AccessDenied);
    if (int f = faultFor(r.dosPath, faults::RemoveDir)) return setError(f);
    struct stat st;
    if (!followedStatus(r, st) || !S_ISDIR(st.st_mode)) return setError(PathNotFound);
    if (isCurrentDirectory(r)) return setError(CurrentDirectory);
    if (r.statted && S_ISLNK(r.st.st_mode)) {
        // A linked directory: the link goes, what it points to stays.
        if (::unlink(r.hostPath.c_str()) != 0) return setError(fromErrno(errno));
    } else if (::rmdir(r.hostPath.c_str()) != 0) {
        return setError(fromErrno(errno));
    }
    forget(r, true);
    forgetDirectories();
    return Ok;
}

int unlink(const char* path) {
    Resolved r;
    if (int e = resolve(path, Want::Existing, r, true)) return setError(e);
    if (r.parts.empty()) return setError(AccessDenied);
    if (int f = faultFor(r.dosPath, faults::Delete)) return setError(f);
    struct stat st;
    // A dangling link is judged as itself.
    bool followed = followedStatus(r, st);
    if (!followed) {
        if (!r.statted) return setError(FileNotFound);
        st = r.st;
    }
    if (S_ISDIR(st.st_mode)) return setError(AccessDenied);
    // A link is read-only by its own bit, never by its target's: removing
    // the link leaves the target as it is.
    const bool link = r.statted && S_ISLNK(r.st.st_mode);
    if (link ? (attributesOf(r) & ReadOnly) : !(st.st_mode & S_IWUSR)) return setError(AccessDenied);
    // unlink never follows a link: a linked entry loses the link only.
    if (::unlinkat(r.atDir(), r.atName(), 0) != 0) return setError(fromErrno(errno));
    forget(r, false);
    return Ok;
}

int rename(const char* from, const char* to) {
    Resolved src, dst;
    if (int e = resolve(from, Want::Existing, src)) return setError(e);
    unsigned toDrive = 0;
    std::vector<std::string> toParts;
    if (parsePath(to, toDrive, toParts, false) == Ok && toDrive != src.drive)
        return setError(NotSameDevice);
    if (int e = resolve(to, Want::Create, dst)) return setError(e);
    if (dst.drive != src.drive) return setError(NotSameDevice);
    if (src.parts.empty() || dst.exists) return setError(AccessDenied);
    if (int f = faultFor(src.dosPath, faults::Rename)) return setError(f);
    if (int f = faultFor(dst.dosPath, faults::Rename)) return setError(f);
    if (::renameat2(AT_FDCWD, src.hostPath.c_str(), AT_FDCWD, dst.hostPath.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return setError(fromErrno(errno));
        // The file system cannot refuse to replace: check, then rename.
        struct stat st;
        if (::lstat(dst.hostPath.c_str(), &st) == 0) return setError(AccessDenied);
        if (::rename(src.hostPath.c_str(), dst.hostPath.c_str()) != 0) return setError(fromErrno(errno));
    }
    forget(src, true);
    registerCreated(dst, leafOf(dst.hostPath));
    if (!src.statted || !S_ISREG(src.st.st_mode)) forgetDirectories();
    // A current directory inside a renamed directory moves with it.
    auto& cwd = currentDir(src.drive);
    if (cwd.size() >= src.parts.size() && std::equal(src.parts.begin(), src.parts.end(), cwd.begin())) {
        std::vector<std::string> moved = dst.parts;
        moved.insert(moved.end(), cwd.begin() + static_cast<long>(src.parts.size()), cwd.end());
        if (dosPathOf(src.drive, moved).size() <= static_cast<std::size_t>(MaxPath)) {
            cwd = std::move(moved);
        } else {
            cwd = dst.parts;
            if (src.drive == currentDrive()) followHostDirectory();
        }
    }
    return Ok;
}

}  // namespace dos
