// Error codes, and the checks of the faults tests inject to refuse access and
// fill disks (set in fault_injection.cpp, which the program does not link).
#include "platform/dos/dos_internal.h"

#include <cerrno>

namespace dos::detail {

namespace {

int& last() {
    static int e = Ok;
    return e;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return s;
}

}  // namespace

Faults& faultState() {
    static Faults f;
    return f;
}

int setError(int e) {
    last() = e;
    return e;
}

int fromErrno(int err, int fallback) {
    switch (err) {
    case ENOENT: return FileNotFound;
    case ENOTDIR: return PathNotFound;
    case EACCES: case EPERM: case EROFS: case EEXIST: case EISDIR: case ENOTEMPTY:
        return AccessDenied;
    case EMFILE: case ENFILE: return TooManyOpenFiles;
    case EXDEV: return NotSameDevice;
    case ENOSPC: case EDQUOT: return DiskFull;
    case EBADF: return InvalidHandle;
    case EBUSY: return CurrentDirectory;
    case ENAMETOOLONG: return PathNotFound;
    default: return fallback;
    }
}

int faultFor(const std::string& dosPath, unsigned op) {
    const Faults& f = faultState();
    if (f.rules.empty()) return Ok;
    std::string p = upper(dosPath);
    for (const FaultRule& r : f.rules) {
        if (!(r.ops & op)) continue;
        const std::string suffix = upper(r.suffix);
        if (p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
            return r.error;
    }
    return Ok;
}

std::size_t allowedWrite(std::size_t count, bool* full) {
    Faults& f = faultState();
    *full = false;
    if (f.actionAfter >= 0) {
        f.actionAfter -= static_cast<long long>(count);
        if (f.actionAfter < 0) {
            std::function<void()> action = std::move(f.action);
            f.action = nullptr;
            if (action) action();
        }
    }
    if (f.writesLeft < 0) return count;
    if (static_cast<long long>(count) <= f.writesLeft) {
        f.writesLeft -= static_cast<long long>(count);
        return count;
    }
    std::size_t n = static_cast<std::size_t>(f.writesLeft);
    f.writesLeft = 0;
    *full = true;
    return n;
}

}  // namespace dos::detail

namespace dos {

int lastError() { return detail::last(); }

}  // namespace dos
