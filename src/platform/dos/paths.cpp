// DOS paths: parsing against the current directories, and resolution to host
// paths through the directory tables.
#include "platform/dos/dos_internal.h"
#include "platform/text/sjis.h"

#include <sys/stat.h>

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

int resolve(const char* path, Want want, Resolved& out) {
    ensureInit();
    out = Resolved{};
    int e = parsePath(path, out.drive, out.parts, want == Want::Pattern);
    if (e == InvalidName) return want == Want::Parent ? AccessDenied : PathNotFound;
    if (e) return e;
    std::string host = driveRoot(out.drive);
    if (host.empty()) return driveExists(out.drive) ? NotReady : InvalidDrive;
    out.dosPath = dosPathOf(out.drive, out.parts);

    for (std::size_t k = 0; k < out.parts.size(); ++k) {
        bool last = k + 1 == out.parts.size();
        if (last && want == Want::Pattern) {
            out.hostDir = host;
            out.hostPath = host;
            return Ok;
        }
        auto table = tableFor(host);
        if (!table) return PathNotFound;
        long idx = table->findDos(out.parts[k]);
        bool present = idx >= 0 && (table->entries[idx].flags & Present);
        // A name that is missing may have come in the same clock tick as the
        // scan, which the stamp cannot show. After the layer's own changes
        // the stamp is taken as it stands (the next listing reads the
        // directory again), so that a copy into a large directory is not
        // quadratic; a new name to create needs no scan either, as creating
        // never replaces an entry.
        if (!present && !(last && want == Want::Parent) && !table->verified && !table->absorbed) {
            table = tableFor(host, nullptr, true);
            if (!table) return PathNotFound;
            idx = table->findDos(out.parts[k]);
            present = idx >= 0 && (table->entries[idx].flags & Present);
        }
        std::string child;
        if (present) {
            child = host;
            if (child.back() != '/') child += '/';
            child.append(table->hostName(static_cast<std::uint32_t>(idx)));
        }
        if (!last) {
            // Whether it is a directory is not stat'ed here: the next step's
            // table lookup refuses anything else, and so does the search
            // that opens the directory when a pattern comes last (both give
            // PathNotFound).
            if (!present) return PathNotFound;
            if (table->entries[idx].flags & IsAlias) noteAlias(*table, static_cast<std::uint32_t>(idx));
            host = std::move(child);
            continue;
        }
        out.hostDir = host;
        out.table = table;
        struct stat st;
        if (present && ::lstat(child.c_str(), &st) == 0) {
            out.index = idx;
            out.exists = true;
            out.hostPath = std::move(child);
            if (table->entries[idx].flags & IsAlias) noteAlias(*table, static_cast<std::uint32_t>(idx));
            return Ok;
        }
        if (want == Want::Existing) return FileNotFound;
        std::string name = newHostName(out);
        if (name.empty()) return AccessDenied;
        out.hostPath = host;
        if (out.hostPath.back() != '/') out.hostPath += '/';
        out.hostPath += name;
        return Ok;
    }
    // The path names the drive's root.
    if (want == Want::Parent) return AccessDenied;
    out.hostDir = host;
    out.hostPath = host;
    out.exists = true;
    return Ok;
}

}  // namespace dos::detail
