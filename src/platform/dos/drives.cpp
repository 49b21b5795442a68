// Drives (links in RUKAN_HOME/dosdevices), the current drive and the current
// directory of every drive.
#include "platform/dos/dos_internal.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace dos::detail {

namespace {

struct DriveState {
    bool ready = false;
    std::string home;
    unsigned current = 3;
    std::vector<std::string> cwd[Drives + 1];
    struct Root {
        std::string target;  // what the link said when `real` was taken
        std::string real;
    } roots[Drives + 1];
};

DriveState& state() {
    static DriveState s;
    return s;
}

std::string userHome() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (struct passwd* pw = ::getpwuid(::getuid())) return pw->pw_dir;
    return "/";
}

std::string homeFromEnvironment() {
    if (const char* r = std::getenv("RUKAN_HOME"); r && *r) return r;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/rukan";
    return userHome() + "/.local/share/rukan";
}

void makeDirs(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            ::mkdir(part.c_str(), 0777);
        }
    }
}

std::string linkPath(unsigned drive) {
    std::string p = state().home + "/dosdevices/";
    p += static_cast<char>('a' + drive - 1);
    p += ':';
    return p;
}

void makeLink(const std::string& target, unsigned drive) {
    std::string link = linkPath(drive);
    struct stat st;
    if (::lstat(link.c_str(), &st) == 0) return;  // the user's own choice stays
    (void)::symlink(target.c_str(), link.c_str());
}

std::string realPath(const std::string& p) {
    char buf[PATH_MAX];
    if (!::realpath(p.c_str(), buf)) return {};
    return buf;
}

// Where a real host directory lies for DOS: the drive with the longest
// matching root and the DOS names of the components below it. `complete` is
// false when a component has no DOS name or the path would grow too long;
// `parts` then holds the components up to there.
struct HostPlace {
    unsigned drive = 0;
    std::vector<std::string> parts;
    bool complete = true;
};

HostPlace placeOf(const std::string& here) {
    HostPlace place;
    std::size_t bestLen = 0;
    for (unsigned d = 1; d <= Drives; ++d) {
        std::string root = driveRoot(d);
        if (root.empty()) continue;
        bool inside = root == "/" || here == root
                      || (here.compare(0, root.size(), root) == 0 && here[root.size()] == '/');
        if (inside && (place.drive == 0 || root.size() > bestLen)) {
            place.drive = d;
            bestLen = root.size();
        }
    }
    if (place.drive == 0) return place;
    std::vector<std::string>& parts = place.parts;
    std::string dir = driveRoot(place.drive);
    std::size_t pos = bestLen;
    while (pos < here.size()) {
        while (pos < here.size() && here[pos] == '/') ++pos;
        if (pos >= here.size()) break;
        std::size_t end = here.find('/', pos);
        if (end == std::string::npos) end = here.size();
        std::string comp = here.substr(pos, end - pos);
        pos = end;
        auto table = tableFor(dir);
        long idx = table ? table->findHost(comp) : -1;
        if (idx < 0 || !table->entries[idx].dos[0]) {
            place.complete = false;
            break;
        }
        parts.emplace_back(view(table->entries[idx].dos));
        if (dosPathOf(place.drive, parts).size() > static_cast<std::size_t>(MaxPath)) {
            parts.pop_back();
            place.complete = false;
            break;
        }
        if (table->entries[idx].flags & IsAlias) noteAlias(*table, static_cast<std::uint32_t>(idx));
        if (dir.back() != '/') dir += '/';
        dir += comp;
    }
    return place;
}

// The drive and directory that hold the host working directory.
void placeAtHostDirectory() {
    DriveState& s = state();
    std::string here = realPath(".");
    if (here.empty()) return;
    HostPlace place = placeOf(here);
    if (place.drive == 0) return;
    s.current = place.drive;
    s.cwd[place.drive] = place.parts;
    if (!place.complete) followHostDirectory();
}

}  // namespace

void ensureInit() {
    DriveState& s = state();
    if (s.ready) return;
    s.ready = true;
    s.home = homeFromEnvironment();
    makeDirs(s.home + "/dosdevices");
    makeDirs(s.home + "/drive_c/WINDOWS/TEMP");
    makeLink("../drive_c", 3);
    makeLink(userHome(), 8);
    makeLink("/", 26);
    placeAtHostDirectory();
}

bool driveExists(unsigned drive) {
    if (drive < 1 || drive > Drives) return false;
    struct stat st;
    return ::lstat(linkPath(drive).c_str(), &st) == 0;
}

std::string driveRoot(unsigned drive) {
    if (drive < 1 || drive > Drives) return {};
    DriveState& s = state();
    std::string link = linkPath(drive);
    char target[PATH_MAX];
    ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    std::string t;
    if (n >= 0) {
        t.assign(target, static_cast<std::size_t>(n));
    } else if (errno == EINVAL) {
        t = "/";  // a plain directory in place of a link
    } else {
        s.roots[drive] = {};
        return {};
    }
    auto& root = s.roots[drive];
    if (root.target == t && !root.real.empty()) return root.real;
    std::string real = realPath(link);
    struct stat st;
    if (real.empty() || ::stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        root = {};
        return {};
    }
    root.target = t;
    root.real = real;
    return real;
}

std::string driveLink(unsigned drive) { return linkPath(drive); }

std::vector<std::string>& currentDir(unsigned drive) { return state().cwd[drive]; }

unsigned currentDrive() {
    ensureInit();
    return state().current;
}

void followHostDirectory() {
    DriveState& s = state();
    Resolved r;
    std::string path = dosPathOf(s.current, s.cwd[s.current]);
    if (resolve(path.c_str(), Want::Existing, r) == Ok) (void)::chdir(r.hostPath.c_str());
}

void resetDrives() {
    DriveState& s = state();
    s.ready = false;
    s.home.clear();
    s.current = 3;
    for (auto& c : s.cwd) c.clear();
    for (auto& r : s.roots) r = {};
}

}  // namespace dos::detail

namespace dos {

using namespace detail;

int getdrive(unsigned* drive) {
    if (drive) *drive = currentDrive();
    return Ok;
}

int setdrive(unsigned drive, unsigned* logicalDrives) {
    ensureInit();
    if (logicalDrives) *logicalDrives = Drives;
    if (driveRoot(drive).empty()) return setError(InvalidDrive);
    state().current = drive;
    followHostDirectory();
    return Ok;
}

int getdiskfree(unsigned drive, diskfree_t* info) {
    ensureInit();
    if (drive == 0) drive = state().current;
    std::string root = driveRoot(drive);
    if (root.empty()) return setError(driveExists(drive) ? NotReady : InvalidDrive);
    struct statvfs vs;
    if (::statvfs(root.c_str(), &vs) != 0 || ::access(root.c_str(), R_OK | X_OK) != 0)
        return setError(NotReady);
    // A medium that cannot be read (gone, failing) is not ready either.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return setError(NotReady);
    ::close(fd);
    unsigned long long unit = vs.f_frsize ? vs.f_frsize : vs.f_bsize;
    if (unit < 512) unit = 512;
    auto clamp = [](unsigned long long v) {
        return static_cast<unsigned>(v > UINT_MAX ? UINT_MAX : v);
    };
    if (info) {
        info->bytes_per_sector = 512;
        info->sectors_per_cluster = clamp(unit / 512);
        info->total_clusters = clamp(vs.f_blocks * (vs.f_frsize ? vs.f_frsize : vs.f_bsize) / unit);
        info->avail_clusters = clamp(vs.f_bavail * (vs.f_frsize ? vs.f_frsize : vs.f_bsize) / unit);
    }
    return Ok;
}

bool driveReady(unsigned drive) {
    diskfree_t info;
    return getdiskfree(drive == 0 ? currentDrive() : drive, &info) == Ok;
}

int chdir(const char* path) {
    Resolved r;
    int e = resolve(path, Want::Existing, r);
    if (e == FileNotFound) e = PathNotFound;
    if (e) return setError(e);
    struct stat st;
    if (!followedStatus(r, st) || !S_ISDIR(st.st_mode)) return setError(PathNotFound);
    state().cwd[r.drive] = r.parts;
    if (r.drive == state().current) (void)::chdir(r.hostPath.c_str());
    return Ok;
}

int getcwd(char* buffer, int size) {
    ensureInit();
    std::string s = dosPathOf(state().current, state().cwd[state().current]);
    if (!buffer || size < static_cast<int>(s.size()) + 1) return setError(AccessDenied);
    std::memcpy(buffer, s.c_str(), s.size() + 1);
    return Ok;
}

int fromHostPath(const char* hostPath, std::string& dosPath) {
    ensureInit();
    const std::string real = hostPath ? realPath(hostPath) : std::string();
    if (real.empty()) return setError(PathNotFound);
    const HostPlace place = placeOf(real);
    if (place.drive == 0 || !place.complete) return setError(PathNotFound);
    dosPath = dosPathOf(place.drive, place.parts);
    return Ok;
}

int getcurdir(unsigned drive, char* buffer, int size) {
    ensureInit();
    if (drive == 0) drive = state().current;
    if (drive > static_cast<unsigned>(Drives) || driveRoot(drive).empty()) return setError(InvalidDrive);
    std::string s = dosPathOf(drive, state().cwd[drive]).substr(3);
    if (!buffer || size < static_cast<int>(s.size()) + 1) return setError(AccessDenied);
    std::memcpy(buffer, s.c_str(), s.size() + 1);
    return Ok;
}

std::string homeDirectory() {
    ensureInit();
    return state().home;
}

std::string windowsDirectory() {
    ensureInit();
    Resolved r;
    if (resolve("C:\\WINDOWS", Want::Existing, r) == Ok) return exportedHostPath(r);
    return state().home + "/drive_c/WINDOWS";
}

void reset() {
    resetSearches();
    resetHandles();
    resetTables();
    resetPaths();
    resetTunnel();
    resetAttributes();
    resetNames();
    resetDrives();
}

}  // namespace dos
