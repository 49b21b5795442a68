#include "platform/profile/profile_file.h"

#include "platform/dos/dos.h"
#include "platform/text/sjis.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace profile {

namespace {

// Profile files are small; anything far larger is not one.
constexpr off_t MaxProfileBytes = 16 * 1024 * 1024;

const char* const DosAttributeName = "user.DOSATTRIB";

bool sameAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new, empty file beside `path` that nobody else has; -1 on failure. The
// mode 0666 lets the umask decide, as for any newly created file.
int createTemporary(const std::string& path, std::string& tempPath) {
    static unsigned counter = 0;
    const std::string stem = directoryOf(path) + "/." + baseOf(path) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes `bytes` to a temporary file beside `path`; returns its name, or ""
// on failure (nothing left behind).
std::string writeTemporary(const std::string& path, const std::string& bytes,
                           const struct stat* keep) {
    std::string temp;
    int fd = createTemporary(path, temp);
    if (fd < 0)
        return {};
    bool ok = writeAll(fd, bytes);
    if (ok && keep) {
        if (::fchown(fd, keep->st_uid, keep->st_gid) != 0) {
            // Not ours to give away: the file keeps our owner, which is fine.
        }
        ok = ::fchmod(fd, keep->st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return {};
    }
    return temp;
}

}  // namespace

bool hostPathOf(const char* file, std::string& hostPath) {
    if (!file || !*file)
        return false;
    const std::string name(file);
    if (name.find_first_of("\\/:") != std::string::npos)
        return dos::hostPath(file, hostPath) == dos::Ok;
    if (name == "." || name == "..")
        return false;

    const std::string directory = dos::windowsDirectory();
    if (directory.empty())
        return false;
    std::string hostName = sjis::toUtf8(name);
    if (DIR* dir = ::opendir(directory.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (sameAscii(entry->d_name, hostName)) {
                hostName = entry->d_name;
                break;
            }
        }
        ::closedir(dir);
    }
    hostPath = directory + "/" + hostName;
    return true;
}

ReadResult readWhole(const std::string& hostPath, std::string& bytes) {
    bytes.clear();
    // Non-blocking, so that a FIFO in the file's place cannot hang the caller.
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxProfileBytes) {
        ::close(fd);
        return ReadResult::Failed;
    }
    char chunk[8192];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            bytes.clear();
            return ReadResult::Failed;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() > static_cast<std::size_t>(MaxProfileBytes)) {
            ::close(fd);
            bytes.clear();
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool replaceWhole(const std::string& hostPath, const std::string& bytes) {
    std::string target = hostPath;
    struct stat st;
    if (::lstat(hostPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(hostPath.c_str(), nullptr);
        if (!real)
            return false;  // a dangling link: where the file should go is unclear
        target = real;
        std::free(real);
    }

    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return false;
    // The DOS read-only bit is the owner's write permission; checked here
    // because rename would replace the file regardless of it.
    if (exists && (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)))
        return false;

    const std::string temp = writeTemporary(target, bytes, exists ? &st : nullptr);
    if (temp.empty())
        return false;
    if (exists) {
        char attr[64];
        ssize_t n = ::getxattr(target.c_str(), DosAttributeName, attr, sizeof attr);
        if (n > 0 && ::setxattr(temp.c_str(), DosAttributeName, attr, static_cast<std::size_t>(n), 0) != 0) {
            // The file system lost the attribute support meanwhile; keep going.
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool createWhole(const std::string& hostPath, const std::string& bytes) {
    const std::string temp = writeTemporary(hostPath, bytes, nullptr);
    if (temp.empty())
        return false;
    // link() never replaces an existing entry, so a file that appeared since
    // the caller looked is kept.
    const bool linked = ::link(temp.c_str(), hostPath.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temp.c_str());
    if (linked)
        return true;
    if (linkError == EEXIST)
        return false;
    // A file system without hard links: create in place, still never replacing.
    int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes);
    ok = (::close(fd) == 0) && ok;
    if (!ok)
        ::unlink(hostPath.c_str());
    return ok;
}

}  // namespace profile
