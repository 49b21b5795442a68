// The host entry behind a DOS path, described in full.
#include "platform/dos/dos_internal.h"

#include <pwd.h>

#include <cerrno>

#include <ctime>
#include <unordered_map>

namespace dos {

using namespace detail;

namespace {

char typeLetter(mode_t m) {
    if (S_ISDIR(m)) return 'd';
    if (S_ISLNK(m)) return 'l';
    if (S_ISFIFO(m)) return 'p';
    if (S_ISSOCK(m)) return 's';
    if (S_ISCHR(m)) return 'c';
    if (S_ISBLK(m)) return 'b';
    return '-';
}

std::string permissionText(mode_t m) {
    std::string s(10, '-');
    s[0] = typeLetter(m);
    const char* rwx = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        if (m & (0400 >> i)) s[1 + i] = rwx[i];
    // The set-id and sticky bits take the place of x, upper case without x.
    if (m & S_ISUID) s[3] = (m & S_IXUSR) ? 's' : 'S';
    if (m & S_ISGID) s[6] = (m & S_IXGRP) ? 's' : 'S';
    if (m & S_ISVTX) s[9] = (m & S_IXOTH) ? 't' : 'T';
    return s;
}

// Looked up once per user: the password database may be a slow service,
// and the status line asks on every cursor move.
const std::string& userName(uid_t uid) {
    static std::unordered_map<uid_t, std::string> names;
    auto it = names.find(uid);
    if (it != names.end()) return it->second;
    std::string name = std::to_string(uid);
    struct passwd pw, *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        name = found->pw_name;
    return names.emplace(uid, std::move(name)).first->second;
}

}  // namespace

int hostEntry(const char* dosPath, HostEntry* entry) {
    Resolved r;
    if (int e = resolve(dosPath, Want::Existing, r)) return setError(e);
    HostEntry h;
    struct stat own;
    if (r.statted) {
        own = r.st;
    } else if (::fstatat(r.atDir(), r.atName(), &own, AT_SYMLINK_NOFOLLOW) != 0) {
        return setError(fromErrno(errno, FileNotFound));
    }
    struct stat st = own;
    if (S_ISLNK(own.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlinkat(r.atDir(), r.atName(), target, sizeof target);
        if (n > 0) h.linkTarget.assign(target, static_cast<std::size_t>(n));
        if (::fstatat(r.atDir(), r.atName(), &st, 0) != 0) st = own;  // dangling
    }
    if (r.parts.empty()) {
        h.name = "/";
    } else {
        h.name = r.leaf.empty() ? r.hostPath.substr(r.hostPath.rfind('/') + 1) : r.leaf;
    }
    h.directory = S_ISDIR(st.st_mode);
    h.size = S_ISREG(st.st_mode) ? static_cast<unsigned long long>(st.st_size) : 0;
    std::tm t{};
    const std::time_t when = st.st_mtime;
    if (::localtime_r(&when, &t)) {
        h.year = t.tm_year + 1900;
        h.month = t.tm_mon + 1;
        h.day = t.tm_mday;
        h.hour = t.tm_hour;
        h.minute = t.tm_min;
        h.second = t.tm_sec;
    }
    h.permissions = permissionText(st.st_mode);
    h.owner = userName(st.st_uid);
    *entry = std::move(h);
    return Ok;
}

}  // namespace dos
