// Whether two DOS paths reach the same host entry, or one lies inside the
// other, however each is reached (an alias, another drive, a link).
#include <sys/vfs.h>

#include <climits>
#include <cstdlib>

#include "platform/dos/dos_internal.h"

namespace dos {

namespace {

// The physical host path of the deepest part of `host` that exists.
std::string physical(std::string host) {
    while (!host.empty()) {
        if (char* real = ::realpath(host.c_str(), nullptr)) {
            std::string r(real);
            std::free(real);
            return r;
        }
        const std::size_t slash = host.rfind('/');
        if (slash == std::string::npos) break;
        host = slash == 0 ? "/" : host.substr(0, slash);
    }
    return {};
}

// The kernel's views of itself, devices and control files, and autofs
// (whose directories mount what they name when a walk looks inside).
bool pseudoFileSystem(unsigned long type) {
    static const unsigned long types[] = {
        0x9fa0,      // proc
        0x62656572,  // sysfs
        0x1cd1,      // devpts
        0x27e0eb,    // cgroup
        0x63677270,  // cgroup2
        0x64626720,  // debugfs
        0x74726163,  // tracefs
        0x73636673,  // securityfs
        0xcafe4a11,  // bpf
        0x6165676c,  // pstore
        0x62656570,  // configfs
        0x65735543,  // fusectl
        0x19800202,  // mqueue
        0x42494e4d,  // binfmt_misc
        0xde5e81e4,  // efivarfs
        0x6e736673,  // nsfs
        0xf97cff8c,  // selinuxfs
        0x43415d53,  // smackfs
        0x0187,      // autofs
    };
    for (unsigned long t : types)
        if (t == type) return true;
    return false;
}

}  // namespace

bool identifyDirectory(const char* path, DirectoryIdentity& out) {
    // The status the resolution took serves (a walk asks this of every
    // directory it enters), and the kind of file system is asked once per
    // device in a row: a walk stays on one for thousands of directories.
    detail::Resolved r;
    if (detail::resolve(path, detail::Want::Existing, r) != Ok) return false;
    struct stat st;
    if (!detail::followedStatus(r, st) || !S_ISDIR(st.st_mode)) return false;
    static dev_t lastDevice = 0;
    static bool lastPseudo = false, known = false;
    if (!known || st.st_dev != lastDevice) {
        struct statfs fs;
        lastPseudo = ::statfs(r.hostPath.c_str(), &fs) == 0 && pseudoFileSystem(static_cast<unsigned long>(fs.f_type));
        lastDevice = st.st_dev;
        known = true;
    }
    out.device = static_cast<std::uint64_t>(st.st_dev);
    out.inode = static_cast<std::uint64_t>(st.st_ino);
    out.pseudo = lastPseudo;
    return true;
}

bool isWithin(const char* path, const char* directory) {
    std::string hostEntry, hostDirectory;
    if (hostPath(path, hostEntry) != Ok || hostPath(directory, hostDirectory) != Ok) return false;
    struct stat outer;
    if (::stat(hostDirectory.c_str(), &outer) != 0) return false;
    std::string p = physical(hostEntry);
    while (!p.empty()) {
        struct stat st;
        if (::stat(p.c_str(), &st) == 0 && st.st_dev == outer.st_dev && st.st_ino == outer.st_ino) return true;
        if (p == "/") break;
        const std::size_t slash = p.rfind('/');
        p = slash == 0 ? "/" : p.substr(0, slash);
    }
    return false;
}

}  // namespace dos
