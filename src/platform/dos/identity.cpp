// Whether two DOS paths reach the same host entry, or one lies inside the
// other, however each is reached (an alias, another drive, a link).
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

}  // namespace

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
