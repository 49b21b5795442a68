// "e" (one or more members into a directory, without their stored paths)
// and "x" (all members, with their paths below the destination).
//
// Everything is created relative to a descriptor of the destination
// directory, component by component without following symbolic links, so a
// member can never write outside the destination: absolute paths and drive
// letters are made relative, ".." is refused, and a link already present
// in the destination is never written through.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <unordered_map>

#include "platform/dos/dos.h"
#include "platform/lha/archive_file.h"
#include "platform/lha/archive_reader.h"
#include "platform/lha/commands.h"
#include "platform/lha/member_names.h"
#include "platform/lha/progress.h"
#include "platform/text/sjis.h"

namespace lha {
namespace {

// A directory being extracted into: its descriptor, host path and, while
// it fits in 80 characters, its DOS path (ending in "\" or ":", or empty for
// the current directory).
struct Dir {
    int fd = -1;
    std::string host;
    std::string dos;
    bool dosKnown = false;

    Dir() = default;
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;
    Dir(Dir&& o) noexcept : fd(o.fd), host(std::move(o.host)), dos(std::move(o.dos)), dosKnown(o.dosKnown) {
        o.fd = -1;
    }
    ~Dir() {
        if (fd >= 0) ::close(fd);
    }
};

std::string baseName(const std::string& hostPath) { return hostPath.substr(hostPath.rfind('/') + 1); }

bool safeHostName(const std::string& n) {
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos;
}

// A stored component as a host name: Shift JIS converted to UTF-8 (names
// that are already UTF-8 stay as they are).
std::string convertComponent(const std::string& component) {
    std::string c = hostComponent(component);
    if (c.empty()) return c;
    bool exact = true;
    std::string utf = sjis::toUtf8(c, &exact);
    if (!exact && sjis::isValidUtf8(c)) return c;
    return utf;
}

std::string upper(std::string s) {
    sjis::upperAscii(s);
    return s;
}

// The DOS names of the entries of the directories written into, read once
// per directory and kept up to date with what this command creates: asking
// the DOS layer after every file would read a growing directory again each
// time.
class Names {
public:
    // The existing host entry that DOS shows under `dosName`, or empty.
    std::string existing(const Dir& d, const std::string& dosName) {
        auto& m = load(d);
        auto it = m.find(upper(dosName));
        return it == m.end() ? std::string() : it->second;
    }
    void created(const Dir& d, const std::string& dosName, const std::string& hostName) {
        load(d)[upper(dosName)] = hostName;
    }
    void fresh(const Dir& d) { dirs_[d.host].loaded = true; }

    struct Attributes {
        std::string hostDir, dosDir;
        bool dosKnown;
        std::string hostName, dosName;
        unsigned attribute;
    };
    std::vector<Attributes> pendingAttributes;

    // The host name under which a component is created in `d`: the existing
    // entry DOS shows under that 8.3 name, else the converted name. `dosName`
    // receives the DOS name when it is known without asking again.
    std::string hostNameIn(const Dir& d, const std::string& component, std::string* dosName) {
        if (d.dosKnown && isDosName(component)) {
            std::string found = existing(d, component);
            if (dosName) *dosName = upper(component);
            if (!found.empty()) return found;
            std::string converted = convertComponent(component);
            // A new 8.3 name is shown upper-cased; a converted one may not be 8.3.
            if (dosName && !isDosName(sjis::fromUtf8(converted))) dosName->clear();
            return converted;
        }
        if (dosName) dosName->clear();
        return convertComponent(component);
    }

private:
    struct Entry {
        bool loaded = false;
        std::unordered_map<std::string, std::string> byDos;
    };
    std::unordered_map<std::string, std::string>& load(const Dir& d) {
        Entry& e = dirs_[d.host];
        if (!e.loaded) {
            e.loaded = true;
            if (int fd = ::dup(d.fd); fd >= 0) {
                if (DIR* dir = ::fdopendir(fd)) {
                    while (dirent* ent = ::readdir(dir)) {
                        std::string n = ent->d_name;
                        if (n == "." || n == "..") continue;
                        std::string dn = dos::dosName(d.host, n);
                        if (!dn.empty()) e.byDos[upper(dn)] = n;
                    }
                    ::closedir(dir);
                } else {
                    ::close(fd);
                }
            }
        }
        return e.byDos;
    }
    std::unordered_map<std::string, Entry> dirs_;
};

// The DOS path of a host entry of `d`, when it has one that fits.
std::string dosPathOf(const Dir& d, const std::string& hostName, const std::string& knownDosName) {
    if (!d.dosKnown) return std::string();
    std::string n = knownDosName.empty() ? dos::dosName(d.host, hostName) : knownDosName;
    if (n.empty()) return std::string();
    std::string p = d.dos + n;
    return static_cast<int>(p.size()) <= dos::MaxPath ? p : std::string();
}

bool enter(Names& names, const Dir& parent, const std::string& component, Dir& out) {
    std::string dosName;
    std::string name = names.hostNameIn(parent, component, &dosName);
    if (!safeHostName(name)) return false;
    bool made = false;
    int fd = ::openat(parent.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        if (::mkdirat(parent.fd, name.c_str(), 0777) != 0 && errno != EEXIST) return false;
        made = true;
        fd = ::openat(parent.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) return false;
    out.fd = fd;
    out.host = parent.host + "/" + name;
    std::string dosPath = dosPathOf(parent, name, dosName);
    out.dosKnown = !dosPath.empty() && static_cast<int>(dosPath.size()) < dos::MaxPath;
    out.dos = out.dosKnown ? dosPath + "\\" : std::string();
    if (made) {
        if (!dosName.empty()) names.created(parent, dosName, name);
        names.fresh(out);
    }
    return true;
}

struct Outcome {
    bool ok;
    std::string why;
    bool stopped = false;  // by the progress procedure: the command ends
};

// Writes the member's data into `name` of `d` by way of a temporary file
// that only a complete and correct member replaces it with.
Outcome writeMember(ByteInput& in, const MemberHeader& m, Names& names, const Dir& d, const std::string& name,
                    const std::string& dosName) {
    struct stat st;
    if (::fstatat(d.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return {false, "refused: a symbolic link is in the way"};
        if (!S_ISREG(st.st_mode)) return {false, "refused: not a file"};
        // Read-only in DOS terms is a file without its owner's write permission.
        if (!(st.st_mode & S_IWUSR)) return {false, "access denied (read-only)"};
    }
    std::string temp;
    int fd = -1;
    for (int n = 0; n < 100 && fd < 0; ++n) {
        temp = ".~rk" + std::to_string(::getpid()) + "_" + std::to_string(n) + ".tmp";
        fd = ::openat(d.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return {false, "cannot create: " + std::string(std::strerror(errno))};
    bool writeFailed = false;
    ProgressMeter meter(displayPath(m), m.originalSize);
    bool stopped = meter.stops();
    ExtractResult r = stopped ? ExtractResult::WriteFailed : extractData(in, m, [&](const std::uint8_t* p, std::size_t n) {
        if (meter.stops(n)) {
            stopped = true;
            return false;
        }
        while (n > 0) {
            ssize_t k = ::write(fd, p, n);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) {
                writeFailed = true;
                return false;
            }
            p += k;
            n -= static_cast<std::size_t>(k);
        }
        return true;
    });
    if (r == ExtractResult::Ok) {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = m.mtime;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ::futimens(fd, times);
    }
    if (::close(fd) != 0 && r == ExtractResult::Ok) r = ExtractResult::WriteFailed;
    if (r != ExtractResult::Ok) {
        ::unlinkat(d.fd, temp.c_str(), 0);
        if (stopped) return {false, "stopped", true};
        switch (r) {
        case ExtractResult::CrcError: return {false, "CRC error"};
        case ExtractResult::Corrupt: return {false, "damaged data"};
        case ExtractResult::Unsupported: return {false, "unknown method " + methodText(m)};
        default: return {false, writeFailed ? "write failed" : "read failed"};
        }
    }
    if (::renameat(d.fd, temp.c_str(), d.fd, name.c_str()) != 0) {
        ::unlinkat(d.fd, temp.c_str(), 0);
        return {false, "cannot create: " + std::string(std::strerror(errno))};
    }
    if (!dosName.empty()) names.created(d, dosName, name);
    // The DOS attributes: archive alone is what a new file has already. The
    // others are set once the directories stop changing.
    unsigned attr = m.attribute & (dos::ReadOnly | dos::Hidden | dos::System | dos::Archive);
    if (attr != dos::Archive) names.pendingAttributes.push_back({d.host, d.dos, d.dosKnown, name, dosName, attr});
    return {true, std::string()};
}

// A link stays inside the destination when its target is relative, climbs
// no higher than the link's own directory is deep (`depth`) and, once it
// descends, never climbs again: then every link made this way leads to a
// place inside, even through other such links.
bool targetStaysInside(const std::string& target, std::size_t depth, std::vector<std::string>& parts) {
    if (target.empty() || target[0] == '/' || target[0] == '\\') return false;
    bool descending = false;
    std::size_t ups = 0;
    parts.clear();
    std::size_t at = 0;
    while (at <= target.size()) {
        std::size_t slash = target.find('/', at);
        if (slash == std::string::npos) slash = target.size();
        std::string c = target.substr(at, slash - at);
        at = slash + 1;
        if (c.empty() || c == ".") continue;
        if (c == "..") {
            if (descending || ++ups > depth) return false;
        } else {
            descending = true;
        }
        parts.push_back(c);
    }
    return !parts.empty();
}

// Makes the link `name` in `d`; never replaces anything but an older link.
Outcome makeLink(const Dir& d, const std::string& name, const std::vector<std::string>& targetParts) {
    std::string target;
    for (const std::string& c : targetParts) {
        std::string host = c == ".." ? c : convertComponent(c);
        if (host.empty() || host.find('/') != std::string::npos) return {false, "skipped: a bad link target"};
        target += (target.empty() ? "" : "/") + host;
    }
    struct stat st;
    if (::fstatat(d.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISLNK(st.st_mode)) return {false, "refused: something else is in the way of the link"};
        ::unlinkat(d.fd, name.c_str(), 0);
    }
    if (::symlinkat(target.c_str(), d.fd, name.c_str()) != 0)
        return {false, "cannot create the link: " + std::string(std::strerror(errno))};
    return {true, std::string()};
}

// For "e": the host name that makes "<dir>\\<listing name>" name the file:
// an existing entry of that DOS name, a long name the DOS layer keeps for
// that alias, or the member's own spelling when DOS shows it under that name.
std::string singleTarget(Names& names, const Dir& d, const MemberHeader& m, const std::string& listingName) {
    std::string found = names.existing(d, listingName);
    if (!found.empty()) return found;
    std::string resolved;
    std::string dosPath = d.dos + listingName;
    if (d.dosKnown && static_cast<int>(dosPath.size()) <= dos::MaxPath && dos::hostPath(dosPath.c_str(), resolved) == 0) {
        resolved = baseName(resolved);
        if (safeHostName(resolved) && resolved != listingName) return resolved;
    }
    struct stat st;
    if (upper(m.path.back()) == listingName) {
        std::string converted = convertComponent(m.path.back());
        if (safeHostName(converted) && ::fstatat(d.fd, converted.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return converted;
    }
    return listingName;
}

// A destination that does not exist yet is made, as the user named it.
void makeDirectories(const std::string& dosDir) {
    if (dos::access(dosDir.c_str(), 0) == 0) return;
    for (std::size_t at = sjis::findFirst(dosDir, '\\'); ; at = sjis::findFirst(dosDir, '\\', at + 1)) {
        std::string prefix = dosDir.substr(0, at);
        if (!prefix.empty() && prefix.back() != ':' && dos::access(prefix.c_str(), 0) != 0) dos::mkdir(prefix.c_str());
        if (at == std::string::npos) break;
    }
}

}  // namespace

int extractCommand(const CommandLine& c, std::string& report) {
    const bool withPaths = c.command == 'x';
    ArchivePath a;
    std::unique_ptr<DosFileInput> in = openArchive(c, a, report);
    if (!in) return 2;
    ArchiveContents contents = scanArchive(*in);

    // The destination: the directory word ends in "\" (or ":"); a doubled
    // one ("C:\\" from a root and "%s\\") counts once.
    Dir root;
    std::string dirWord = c.directory;
    auto endsInSeparator = [](const std::string& s) {
        return !s.empty() && sjis::findLast(s, '\\') == s.size() - 1;
    };
    while (dirWord.size() >= 2 && endsInSeparator(dirWord) && endsInSeparator(dirWord.substr(0, dirWord.size() - 1)))
        dirWord.pop_back();
    std::string destDos = dirWord;
    bool isRoot = destDos == "\\" || (destDos.size() == 3 && destDos[1] == ':');
    if (endsInSeparator(destDos) && !isRoot) destDos.pop_back();
    if (destDos.empty()) destDos = ".";
    makeDirectories(destDos);
    if (dos::hostPath(destDos.c_str(), root.host) != 0 ||
        (root.fd = ::open(root.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) < 0) {
        report += "Cannot open directory " + c.directory + "\n";
        return 2;
    }
    root.dos = dirWord;
    if (!root.dos.empty() && !endsInSeparator(root.dos) && root.dos.back() != ':') root.dos += '\\';
    root.dosKnown = static_cast<int>(root.dos.size()) < dos::MaxPath;

    std::vector<std::string> listing = listingNames(contents.members);
    Names names;
    std::vector<bool> found;
    std::vector<bool> chosen = selectMembers(contents.members, listing, c.names, found);
    int status = 0;
    for (std::size_t k = 0; k < c.names.size(); ++k)
        if (!found[k]) {
            report += displayText(c.names[k]) +
                      "  not in the archive\n";
            status = 1;
        }

    for (std::size_t i = 0; i < contents.members.size(); ++i) {
        if (!chosen[i]) continue;
        const MemberHeader& m = contents.members[i];
        std::string shown = listing[i].empty() ? displayPath(m) : listing[i];
        Outcome o{true, std::string()};
        if (!withPaths) {
            if (m.hasNoData()) continue;
            std::string target = singleTarget(names, root, m, listing[i]);
            o = safeHostName(target) ? writeMember(*in, m, names, root, target, listing[i])
                                     : Outcome{false, "bad name"};
        } else {
            std::vector<std::string> parts, targetParts;
            if (m.isDirectory() && m.path.empty()) continue;  // names no folder at all
            if (!extractionPath(m, parts)) {
                o = {false, "refused: the path leaves the destination"};
            } else if (m.symlink && !targetStaysInside(m.linkTarget, parts.size() - 1, targetParts)) {
                o = {false, "skipped: the link to " + displayText(m.linkTarget) + " leads outside the destination"};
            } else {
                // A member with the directory attribute is a directory even
                // when it carries data (OS/2 archivers keep a folder's
                // extended attributes there), which has no place here.
                const bool asDirectory = m.isDirectory() || (!m.symlink && (m.attribute & dos::Directory));
                std::size_t dirs = asDirectory ? parts.size() : parts.size() - 1;
                std::vector<Dir> chain;
                chain.reserve(dirs);
                const Dir* cur = &root;
                for (std::size_t k = 0; k < dirs && o.ok; ++k) {
                    Dir next;
                    if (!enter(names, *cur, parts[k], next)) {
                        o = {false, "refused: cannot make directory " + displayText(parts[k])};
                        break;
                    }
                    chain.push_back(std::move(next));
                    cur = &chain.back();
                }
                if (o.ok && m.symlink) {
                    std::string name = names.hostNameIn(*cur, parts.back(), nullptr);
                    o = safeHostName(name) ? makeLink(*cur, name, targetParts) : Outcome{false, "bad name"};
                } else if (o.ok && asDirectory && m.originalSize > 0) {
                    o.why = "made as a directory; its " + std::to_string(m.originalSize) + " bytes of data are not extracted";
                } else if (o.ok && !asDirectory) {
                    std::string dosName;
                    std::string name = names.hostNameIn(*cur, parts.back(), &dosName);
                    o = safeHostName(name) ? writeMember(*in, m, names, *cur, name, dosName)
                                           : Outcome{false, "bad name"};
                }
            }
            shown = displayPath(m);
        }
        if (o.ok && m.symlink) o.why = "linked to " + displayText(m.linkTarget);
        report += shown + (o.ok && o.why.empty() ? "  extracted\n" : "  " + o.why + "\n");
        if (!o.ok) status = 1;
        if (o.stopped) break;
    }
    for (const Names::Attributes& a : names.pendingAttributes) {
        Dir d;
        d.host = a.hostDir;
        d.dos = a.dosDir;
        d.dosKnown = a.dosKnown;
        std::string dosPath = dosPathOf(d, a.hostName, a.dosName);
        if ((dosPath.empty() || dos::setfileattr(dosPath.c_str(), a.attribute) != 0) && (a.attribute & dos::ReadOnly))
            ::chmod((a.hostDir + "/" + a.hostName).c_str(), 0444);
    }
    if (contents.truncatedMember && (c.names.empty() || selectMembers({contents.truncated}, listingNames({contents.truncated}), c.names, found)[0])) {
        report += displayPath(contents.truncated) + "  truncated: the archive ends inside it\n";
        status = 1;
    }
    if (contents.damaged || in->failed()) {
        report += "The archive is damaged after the members above.\n";
        status = status ? status : 1;
    }
    return status;
}

}  // namespace lha
