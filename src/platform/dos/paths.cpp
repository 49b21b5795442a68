// DOS paths: parsing against the current directories, and resolution to host
// paths through the directory tables.
#include "platform/dos/dos_internal.h"
#include "platform/text/sjis.h"

#include <sys/stat.h>

#include <unordered_map>

namespace dos::detail {

namespace {
// Internal code for a last component that is no valid 8.3 name; each caller
// turns it into the error DOS gives for its operation.
constexpr int InvalidName = 0x100;

bool isSeparator(char c) { return c == '\\' || c == '/'; }
}  // namespace

std::string dosPathOf(unsigned drive, const std::vector<std::string>& parts) {
    std::string s;
    s += static_cast<char>('A' + drive - 1);
    s += ":\\";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) s += '\\';
        s += parts[i];
    }
    return s;
}

int parsePath(const char* path, unsigned& drive, std::vector<std::string>& parts,
              bool lastIsPattern) {
    if (!path || !*path) return PathNotFound;
    std::string_view p(path);
    drive = currentDrive();
    if (p.size() >= 2 && p[1] == ':' && !sjis::isLeadByte(static_cast<unsigned char>(p[0]))) {
        char c = p[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
        if (c < 'A' || c > 'Z') return InvalidDrive;
        drive = static_cast<unsigned>(c - 'A' + 1);
        p.remove_prefix(2);
    }
    if (!p.empty() && isSeparator(p[0])) {
        parts.clear();
    } else {
        parts = currentDir(drive);
    }
    // Split on "\" (or "/"), stepping over double-byte characters whose
    // second byte is 0x5C.
    std::vector<std::string_view> comps;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= p.size();) {
        if (i == p.size() || isSeparator(p[i])) {
            comps.push_back(p.substr(start, i - start));
            start = ++i;
            continue;
        }
        i += sjis::charLength(p, i);
    }
    if (lastIsPattern && comps.back().empty()) return InvalidName;  // no name to search for
    for (std::size_t k = 0; k < comps.size(); ++k) {
        bool last = k + 1 == comps.size();
        std::string c(comps[k]);
        if (c.empty()) {
            if (!last && k != 0) return PathNotFound;  // "A\\B"
            continue;
        }
        if (c == "." && !(last && lastIsPattern)) continue;
        if (c == ".." && !(last && lastIsPattern)) {
            if (parts.empty()) return PathNotFound;
            parts.pop_back();
            continue;
        }
        sjis::upperAscii(c);
        if (last && lastIsPattern) {
            if (!validDosPattern(c)) return InvalidName;
        } else {
            // DOS reads "README." as "README".
            if (c.size() > 1 && c.back() == '.' && sjis::findLast(c, '.') == c.size() - 1
                && sjis::findFirst(c, '.') == c.size() - 1)
                c.pop_back();
            if (!validDosName(c)) return last ? InvalidName : PathNotFound;
        }
        parts.push_back(std::move(c));
    }
    // The limit holds for what names an entry; a search pattern may reach
    // past it, so that a directory whose path is at the limit can be listed.
    std::size_t length = dosPathOf(drive, parts).size();
    if (lastIsPattern && !parts.empty()) length -= parts.back().size() + (parts.size() > 1 ? 1 : 0);
    if (length > static_cast<std::size_t>(MaxPath)) return PathNotFound;
    return Ok;
}

namespace {

// Resolutions of DOS directory paths ("C:\DIR\SUB") to host directories,
// so that a path's directories are not looked up one by one in every call.
// An entry is used only when its host path, which begins at the drive's
// link, still leads to the directory it did (device and inode, by one stat
// that the directory's table check then reuses): a directory moved or
// replaced, or a link pointed elsewhere, makes it resolved again, and the
// calls that follow go by the very path that was checked. Paths through an
// alias are not kept, as every use of an alias must be noted for tunnelling.
struct CachedDirectory {
    std::string hostDir;
    dev_t dev;
    ino_t ino;
    std::shared_ptr<const DirHandle> handle;  // the directory, open
};

struct DirectoryCache {
    std::unordered_map<std::string, CachedDirectory> dirs;
};

// Each remembered directory holds a descriptor (which also keeps its file
// system busy): few of them, far below the process's limit.
constexpr std::size_t MaxCachedDirectories = 64;

DirectoryCache& directoryCache() {
    static DirectoryCache c;
    return c;
}

std::string directoryKey(unsigned drive, const std::vector<std::string>& parts, std::size_t count) {
    std::string s;
    s += static_cast<char>('A' + drive - 1);
    s += ':';
    for (std::size_t i = 0; i < count; ++i) {
        s += '\\';
        s += parts[i];
    }
    return s;
}

// Remembers a directory just stat'ed; its descriptor must show the same
// directory, or nothing is remembered.
std::shared_ptr<const DirHandle> remember(std::string key, const std::string& hostDir,
                                          const struct stat& st) {
    const int fd = ::open(hostDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto handle = std::make_shared<const DirHandle>(fd);
    struct stat now;
    if (::fstat(fd, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) return nullptr;
    DirectoryCache& c = directoryCache();
    if (c.dirs.size() >= MaxCachedDirectories) c.dirs.clear();
    c.dirs.emplace(std::move(key), CachedDirectory{hostDir, st.st_dev, st.st_ino, handle});
    return handle;
}

}  // namespace

void forgetDirectories() { directoryCache().dirs.clear(); }

void resetPaths() { directoryCache().dirs.clear(); }

std::string exportedHostPath(const Resolved& r) {
    const std::string link = driveLink(r.drive);
    if (r.hostPath.compare(0, link.size(), link) != 0) return r.hostPath;
    const std::string root = driveRoot(r.drive);
    if (root.empty()) return r.hostPath;
    const std::string rest = r.hostPath.substr(link.size());  // "" or "/..."
    if (root == "/" && !rest.empty()) return rest;
    return root + rest;
}

bool followedStatus(const Resolved& r, struct stat& st) {
    if (r.statted && !S_ISLNK(r.st.st_mode)) {
        st = r.st;
        return true;
    }
    return ::fstatat(r.atDir(), r.atName(), &st, 0) == 0;
}

int resolve(const char* path, Want want, Resolved& out) {
    ensureInit();
    out = Resolved{};
    const bool parent = want == Want::Parent || want == Want::Create;
    int e = parsePath(path, out.drive, out.parts, want == Want::Pattern);
    if (e == InvalidName) return parent ? AccessDenied : PathNotFound;
    if (e) return e;
    out.dosPath = dosPathOf(out.drive, out.parts);
    std::string host;

    DirectoryCache& cache = directoryCache();
    // The longest directory prefix of the path that is remembered and still
    // names the same host directory.
    std::size_t k = 0;
    struct stat dirStatus;
    bool haveStatus = false;
    bool throughAlias = false;
    std::shared_ptr<const DirHandle> dirHandle;  // of `host`, when open
    std::shared_ptr<const DirHandle> parentHandle;  // of the directory before it
    const std::size_t dirs = out.parts.empty() ? 0 : out.parts.size() - 1;
    for (std::size_t n = dirs; n > 0; --n) {
        auto it = cache.dirs.find(directoryKey(out.drive, out.parts, n));
        if (it == cache.dirs.end()) continue;
        const CachedDirectory& d = it->second;
        if (::stat(d.hostDir.c_str(), &dirStatus) == 0 && S_ISDIR(dirStatus.st_mode)
            && dirStatus.st_dev == d.dev && dirStatus.st_ino == d.ino) {
            host = d.hostDir;
            dirHandle = d.handle;
            k = n;
            haveStatus = true;
        } else {
            cache.dirs.erase(it);
        }
        break;
    }
    if (k == 0) {
        // From the drive's root, which must be ready.
        if (driveRoot(out.drive).empty()) return driveExists(out.drive) ? NotReady : InvalidDrive;
        host = driveLink(out.drive);
    }

    for (; k < out.parts.size(); ++k) {
        bool last = k + 1 == out.parts.size();
        if (last && want == Want::Pattern) {
            out.parentStatted = k > 0 && out.parentStatted;
            if (out.parentStatted && parentHandle) {
                // The searched directory can be opened by its parent.
                out.dirHandle = std::move(parentHandle);
                out.leaf = host.substr(host.rfind('/') + 1);
            }
            // Only a search for one name uses it: a walk searches each
            // directory for "*.*" once, and remembering every one would
            // cost it more than it saves.
            const std::string& searchedFor = out.parts.back();
            const bool oneName = searchedFor.find_first_of("*?") == std::string::npos && searchedFor != "."
                                 && searchedFor != "..";
            if (k > 0 && !throughAlias && oneName) {
                if (!haveStatus) {
                    haveStatus = ::stat(host.c_str(), &dirStatus) == 0 && S_ISDIR(dirStatus.st_mode);
                    if (haveStatus) dirHandle = remember(directoryKey(out.drive, out.parts, k), host, dirStatus);
                }
                if (dirHandle && haveStatus) {
                    out.searched = std::move(dirHandle);
                    out.searchedStatus = dirStatus;
                }
            }
            out.hostDir = host;
            out.hostPath = host;
            return Ok;
        }
        // The last component's table may be one the directory has changed
        // under: a name it shows stands while its host entry is there.
        bool stale = false;
        auto table = tableFor(host, nullptr, false, haveStatus ? &dirStatus : nullptr, &dirStatus,
                              last ? &stale : nullptr);
        if (!table) return PathNotFound;
        if (k > 0 && !haveStatus && !throughAlias)
            dirHandle = remember(directoryKey(out.drive, out.parts, k), host, dirStatus);
        haveStatus = false;
        long idx = -1;
        bool present = false, found = false;
        std::string child;
        auto look = [&] {
            idx = table->findDos(out.parts[k]);
            present = idx >= 0 && (table->entries[idx].flags & Present);
            child.clear();
            if (present) {
                child = host;
                if (child.back() != '/') child += '/';
                child.append(table->hostName(static_cast<std::uint32_t>(idx)));
            }
            found = last && present
                    && ::fstatat(dirHandle ? dirHandle->fd : AT_FDCWD,
                                 dirHandle ? child.c_str() + child.size() - table->entries[idx].nameLen
                                           : child.c_str(),
                                 &out.st, AT_SYMLINK_NOFOLLOW) == 0;
        };
        look();
        if (stale && !found) {
            table = tableFor(host, nullptr, false, &dirStatus);
            if (!table) return PathNotFound;
            look();
        }
        // A name that is missing may have come in the same clock tick as the
        // scan, which the stamp cannot show. After the layer's own changes
        // the stamp is taken as it stands (the next listing reads the
        // directory again), so that a copy into a large directory is not
        // quadratic; a new name to create needs no scan either, as creating
        // never replaces an entry.
        if (!present && !(last && parent) && !table->verified && !table->absorbed) {
            table = tableFor(host, nullptr, true);
            if (!table) return PathNotFound;
            look();
        }
        if (!last) {
            // Whether it is a directory is not stat'ed here: the next step's
            // table lookup refuses anything else, and so does the search
            // that opens the directory when a pattern comes last (both give
            // PathNotFound).
            if (!present) return PathNotFound;
            out.parentStatted = table->entries[idx].type == DT_DIR;
            if (out.parentStatted) out.parent = dirStatus;
            if (table->entries[idx].flags & IsAlias) {
                noteAlias(*table, static_cast<std::uint32_t>(idx));
                throughAlias = true;
            }
            host = std::move(child);
            parentHandle = std::move(dirHandle);
            dirHandle = nullptr;
            continue;
        }
        out.hostDir = host;
        out.table = table;
        out.dirHandle = dirHandle;
        if (found) {
            out.leaf.assign(table->hostName(static_cast<std::uint32_t>(idx)));
            out.statted = true;
            out.index = idx;
            out.exists = true;
            out.hostPath = std::move(child);
            if (table->entries[idx].flags & IsAlias) noteAlias(*table, static_cast<std::uint32_t>(idx));
            else noteSpelling(*table, static_cast<std::uint32_t>(idx));
            return Ok;
        }
        if (want == Want::Existing) return FileNotFound;
        std::string name = newHostName(out, want == Want::Create);
        if (name.empty()) return AccessDenied;
        out.hostPath = host;
        if (out.hostPath.back() != '/') out.hostPath += '/';
        out.hostPath += name;
        out.leaf = std::move(name);
        return Ok;
    }
    // The path names the drive's root.
    if (parent) return AccessDenied;
    out.hostDir = host;
    out.hostPath = host;
    out.exists = true;
    return Ok;
}

}  // namespace dos::detail
