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

namespace {

// The length of dosPathOf(drive, parts), without making it.
std::size_t dosPathLength(const std::vector<std::string>& parts) {
    std::size_t n = 3 + (parts.empty() ? 0 : parts.size() - 1);
    for (const std::string& part : parts) n += part.size();
    return n;
}

// The directories of the last paths parsed, as text ("C:\DIR\SUB\" or
// "SUB\", up to the last separator) and as parts. Calls mostly name entries
// of the few directories a command works in (a copy's source and target);
// what such a prefix parses to depends on its text, its drive and the
// directory a relative one starts from alone, so only the last component
// needs parsing again.
struct ParsedPrefix {
    std::string text;
    unsigned drive = 0;
    std::vector<std::string> base;  // where it starts: empty for "\", else the drive's current directory
    std::vector<std::string> parts;
};
struct ParsedPrefixes {
    std::array<ParsedPrefix, 4> kept;
    std::size_t next = 0;  // the one replaced next
    const ParsedPrefix* find(unsigned drive, std::string_view text, const std::vector<std::string>& base) const {
        for (const ParsedPrefix& k : kept)
            if (k.drive == drive && k.text == text && k.base == base) return &k;
        return nullptr;
    }
    void keep(unsigned drive, std::string_view text, const std::vector<std::string>& base,
              const std::vector<std::string>& parts) {
        ParsedPrefix& k = kept[next];
        next = (next + 1) % kept.size();
        k.text.assign(text);
        k.drive = drive;
        k.base = base;
        k.parts = parts;
    }
};
thread_local ParsedPrefixes parsedPrefixes;

// "C:" followed by "\PART" for each of the first `count` parts, made at its
// length at once: every resolution makes one or two of these.
std::string drivePath(unsigned drive, const std::vector<std::string>& parts, std::size_t count) {
    std::size_t length = 2 + count;
    for (std::size_t i = 0; i < count; ++i) length += parts[i].size();
    std::string s(length, '\\');
    s[0] = static_cast<char>('A' + drive - 1);
    s[1] = ':';
    std::size_t at = 2;
    for (std::size_t i = 0; i < count; ++i) {
        parts[i].copy(&s[at + 1], parts[i].size());
        at += 1 + parts[i].size();
    }
    return s;
}

}  // namespace

std::string dosPathOf(unsigned drive, const std::vector<std::string>& parts) {
    if (parts.empty()) return drivePath(drive, parts, 0) + '\\';
    return drivePath(drive, parts, parts.size());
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
    static const std::vector<std::string> root;
    const std::vector<std::string>& base = !p.empty() && isSeparator(p[0]) ? root : currentDir(drive);
    parts = base;
    parts.reserve(parts.size() + 8);
    // Split on "\" (or "/"), stepping over double-byte characters whose
    // second byte is 0x5C. Every resolution parses its path: the list of
    // components keeps its room from one call to the next.
    thread_local std::vector<std::string_view> comps;
    comps.clear();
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
    // The text up to the last component, drive included.
    const std::string_view prefix(path, static_cast<std::size_t>(comps.back().data() - path));
    const bool keepsPrefix = comps.size() > 1;
    const ParsedPrefix* parsed = keepsPrefix ? parsedPrefixes.find(drive, prefix, base) : nullptr;
    std::size_t k = 0;
    if (parsed) {
        parts = parsed->parts;
        k = comps.size() - 1;
    }
    for (; k < comps.size(); ++k) {
        bool last = k + 1 == comps.size();
        if (last && keepsPrefix && !parsed) parsedPrefixes.keep(drive, prefix, base, parts);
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
    std::size_t length = dosPathLength(parts);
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
// While a command runs, a directory checked once in it is held: its calls go
// by its open descriptor, which cannot lead anywhere else, without a check
// per entry.
struct CachedDirectory {
    std::string hostDir;
    struct stat status;                       // as the last check found it
    std::shared_ptr<const DirHandle> handle;  // the directory, open
    std::uint64_t checkedIn = 0;              // the command that checked it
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
    return drivePath(drive, parts, count);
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
    c.dirs.emplace(std::move(key), CachedDirectory{hostDir, st, handle, runningCommand()});
    return handle;
}

// How far a resolution has come: the host directory reached and what is
// known of it.
struct Progress {
    std::size_t k = 0;            // components resolved
    std::string host;             // the host directory they lead to
    struct stat status {};        // its status, when haveStatus
    bool haveStatus = false;
    bool throughAlias = false;
    std::shared_ptr<const DirHandle> handle;        // of `host`, when open
    std::shared_ptr<const DirHandle> parentHandle;  // of the directory before it
};

// Starts from the longest directory prefix of the path that is remembered
// and still names the same host directory (or is held by the running
// command, with `mayHold`); else from the drive's root, which must be ready.
int startResolution(Resolved& out, Progress& p, bool mayHold) {
    DirectoryCache& cache = directoryCache();
    const std::size_t dirs = out.parts.empty() ? 0 : out.parts.size() - 1;
    for (std::size_t n = dirs; n > 0; --n) {
        auto it = cache.dirs.find(directoryKey(out.drive, out.parts, n));
        if (it == cache.dirs.end()) continue;
        CachedDirectory& d = it->second;
        const std::uint64_t command = runningCommand();
        if (mayHold && command && d.checkedIn == command) {
            out.held = true;
            p.status = d.status;
        } else if (::stat(d.hostDir.c_str(), &p.status) == 0 && S_ISDIR(p.status.st_mode)
                   && p.status.st_dev == d.status.st_dev && p.status.st_ino == d.status.st_ino) {
            p.haveStatus = true;
            d.status = p.status;
            d.checkedIn = command;
        } else {
            cache.dirs.erase(it);
            break;
        }
        p.host = d.hostDir;
        p.handle = d.handle;
        p.k = n;
        return Ok;
    }
    if (driveRoot(out.drive).empty()) return driveExists(out.drive) ? NotReady : InvalidDrive;
    p.host = driveLink(out.drive);
    return Ok;
}

bool searchesOneName(const std::string& pattern) {
    return pattern.find_first_of("*?") == std::string::npos && pattern != "." && pattern != "..";
}

// The searched directory of a pattern: hostPath names it. A search for one
// name gets it open with its status, so that it neither opens nor stats
// the directory again; a walk searches each directory for "*.*" once, and
// remembering every one would cost it more than it saves.
void finishPattern(Resolved& out, Progress& p) {
    out.parentStatted = p.k > 0 && out.parentStatted;
    if (out.parentStatted && p.parentHandle) {
        // The searched directory can be opened by its parent.
        out.dirHandle = std::move(p.parentHandle);
        out.leaf = p.host.substr(p.host.rfind('/') + 1);
    }
    if (p.k > 0 && !p.throughAlias && searchesOneName(out.parts.back())) {
        if (!p.haveStatus && !out.held) {
            p.haveStatus = ::stat(p.host.c_str(), &p.status) == 0 && S_ISDIR(p.status.st_mode);
            if (p.haveStatus) p.handle = remember(directoryKey(out.drive, out.parts, p.k), p.host, p.status);
        }
        if (p.handle && (p.haveStatus || out.held)) {
            out.searched = std::move(p.handle);
            out.searchedStatus = p.status;
        }
    }
    out.hostDir = p.host;
    out.hostPath = p.host;
}

// One component looked up in its directory's table: the entry, whether it
// is present and, for the last component, whether it is there on the host
// (its lstat then in out.st).
struct Lookup {
    long index = -1;
    bool present = false, found = false;
    std::string child;  // host path of the entry, when present
};

Lookup lookUp(const DirTable& table, Resolved& out, const Progress& p, bool last) {
    Lookup l;
    l.index = table.findDos(out.parts[p.k]);
    l.present = l.index >= 0 && (table.entries[l.index].flags & Present);
    if (!l.present) return l;
    const auto i = static_cast<std::uint32_t>(l.index);
    l.child = p.host;
    if (l.child.back() != '/') l.child += '/';
    l.child.append(table.hostName(i));
    if (!last) return l;
    // The entry a search of the held directory has just returned is not
    // asked for again.
    if (out.held && foundStatus(table, i, out.st)) {
        l.found = true;
        return l;
    }
    const char* name = p.handle ? l.child.c_str() + l.child.size() - table.entries[i].nameLen : l.child.c_str();
    l.found = ::fstatat(p.handle ? p.handle->fd : AT_FDCWD, name, &out.st, AT_SYMLINK_NOFOLLOW) == 0;
    return l;
}

// The table of the directory reached. The last component's table may be
// one the directory has changed under (*stale then says so): a name it
// shows stands while its host entry is there. A held directory's table is
// taken as it stands.
std::shared_ptr<DirTable> tableOfReached(Resolved& out, Progress& p, bool last, bool* stale) {
    *stale = false;
    if (out.held) return heldTable(*p.handle, p.status, false);
    auto table = tableFor(p.host, nullptr, false, p.haveStatus ? &p.status : nullptr, &p.status,
                          last ? stale : nullptr);
    if (table && p.k > 0 && !p.haveStatus && !p.throughAlias)
        p.handle = remember(directoryKey(out.drive, out.parts, p.k), p.host, p.status);
    p.haveStatus = false;
    return table;
}

// The directory read again, through the held descriptor when it is held.
std::shared_ptr<DirTable> tableReadAgain(const Resolved& out, Progress& p, bool listing) {
    if (out.held) return heldTable(*p.handle, p.status, listing);
    return listing ? tableFor(p.host, nullptr, true) : tableFor(p.host, nullptr, false, &p.status);
}

// Steps into the directory a middle component names.
int stepInto(const DirTable& table, const Lookup& l, Resolved& out, Progress& p) {
    // Whether it is a directory is not stat'ed here: the next step's table
    // lookup refuses anything else, and so does the search that opens the
    // directory when a pattern comes last (both give PathNotFound).
    if (!l.present) return PathNotFound;
    out.parentStatted = table.entries[l.index].type == DT_DIR;
    if (out.parentStatted) out.parent = p.status;
    if (table.entries[l.index].flags & IsAlias) {
        noteAlias(table, static_cast<std::uint32_t>(l.index));
        p.throughAlias = true;
    }
    p.host = l.child;
    p.parentHandle = std::move(p.handle);
    p.handle = nullptr;
    // Below a held directory the path is checked again.
    out.held = false;
    return Ok;
}

// The last component: the entry found, or the host name a new one gets.
int finishLast(const std::shared_ptr<DirTable>& table, Lookup& l, Want want, Resolved& out,
               Progress& p) {
    out.hostDir = std::move(p.host);
    out.table = table;
    out.dirHandle = std::move(p.handle);
    if (l.found) {
        const auto i = static_cast<std::uint32_t>(l.index);
        out.leaf.assign(table->hostName(i));
        out.statted = true;
        out.index = l.index;
        out.exists = true;
        out.hostPath = std::move(l.child);
        if (table->entries[i].flags & IsAlias) noteAlias(*table, i);
        else noteSpelling(*table, i);
        return Ok;
    }
    if (want == Want::Existing) return FileNotFound;
    std::string name = newHostName(out, want == Want::Create);
    if (name.empty()) return AccessDenied;
    out.hostPath.reserve(out.hostDir.size() + 1 + name.size());
    out.hostPath = out.hostDir;
    if (out.hostPath.back() != '/') out.hostPath += '/';
    out.hostPath += name;
    out.leaf = std::move(name);
    return Ok;
}

int resolveOnce(const char* path, Want want, Resolved& out, bool mayHold) {
    out = Resolved{};
    const bool parent = want == Want::Parent || want == Want::Create;
    int e = parsePath(path, out.drive, out.parts, want == Want::Pattern);
    if (e == InvalidName) return parent ? AccessDenied : PathNotFound;
    if (e) return e;
    // A path that names nothing leaves what the call before learnt to the
    // one after.
    claimFound();
    out.dosPath = dosPathOf(out.drive, out.parts);
    // A search for many names opens its directory by the path.
    if (want == Want::Pattern && !out.parts.empty() && !searchesOneName(out.parts.back())) mayHold = false;
    Progress p;
    if (int e = startResolution(out, p, mayHold)) return e;

    for (; p.k < out.parts.size(); ++p.k) {
        const bool last = p.k + 1 == out.parts.size();
        if (last && want == Want::Pattern) {
            finishPattern(out, p);
            return Ok;
        }
        bool stale = false;
        auto table = tableOfReached(out, p, last, &stale);
        if (!table) return PathNotFound;
        Lookup l = lookUp(*table, out, p, last);
        if (stale && !l.found) {
            table = tableReadAgain(out, p, false);
            if (!table) return PathNotFound;
            l = lookUp(*table, out, p, last);
        }
        // A name that is missing may have come in the same clock tick as the
        // scan, which the stamp cannot show. After the layer's own changes
        // the stamp is taken as it stands (the next listing reads the
        // directory again), so that a copy into a large directory is not
        // quadratic; a new name to create needs no scan either, as creating
        // never replaces an entry.
        if (!l.present && !(last && parent) && !table->verified && !table->absorbed) {
            table = tableReadAgain(out, p, true);
            if (!table) return PathNotFound;
            l = lookUp(*table, out, p, last);
        }
        if (!last) {
            if (int e = stepInto(*table, l, out, p)) return e;
            continue;
        }
        return finishLast(table, l, want, out, p);
    }
    // The path names the drive's root.
    if (parent) return AccessDenied;
    out.hostDir = p.host;
    out.hostPath = p.host;
    out.exists = true;
    return Ok;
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

int resolve(const char* path, Want want, Resolved& out, bool mayHold) {
    ensureInit();
    const int e = resolveOnce(path, want, out, mayHold);
    // A search keeps it for its first entry.
    if (want != Want::Pattern) releaseFound();
    // A link's own attributes are read by its path: it is reached by the
    // checked path, not through a held directory.
    if (out.held && e == Ok && out.statted && S_ISLNK(out.st.st_mode)) return resolveOnce(path, want, out, false);
    return e;
}

}  // namespace dos::detail
