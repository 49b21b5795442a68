// find-first/find-next over the directory tables.
#include "platform/dos/dos_internal.h"
#include "platform/dos/read_ahead.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace dos::detail {

namespace {

// Searches a stopped walk abandons are recycled, oldest first.
constexpr std::size_t MaxSearches = 64;
constexpr char Magic[2] = {'R', 'k'};

struct Search {
    std::uint32_t id = 0;  // 0: free
    std::shared_ptr<DirTable> table;
    std::shared_ptr<const std::vector<std::uint32_t>> order;
    std::size_t pos = 0;
    std::shared_ptr<const DirHandle> dir;  // the searched directory, open
    std::string path;  // host directory with a trailing "/", then the entry's name
    std::size_t dirLen = 0;
    char tmpl[11];
    unsigned mask = 0;
    int dots = 2;  // the next of "." (0) and ".." (1) to hand out; 2: done
    struct stat self {};  // the directory's status from its opening, for "."
    bool parentKnown = false;
    struct stat parent {};  // for "..", when the resolution had it
    std::shared_ptr<ReadAhead> ahead;  // the entries' statuses read ahead, in a command
};

struct Searches {
    Search slots[MaxSearches];
    std::uint32_t counter = 0;
};

Searches& searches() {
    static Searches s;
    return s;
}

void release(Search& s) {
    if (s.ahead) stopReadAhead(*s.ahead);
    s.ahead.reset();
    s.dir.reset();
    s.id = 0;
    s.table.reset();
    s.order.reset();
}

// The search a record names, or null when it ended or was recycled.
Search* searchOf(const find_t* record) {
    if (!record || std::memcmp(record->reserved, Magic, 2) != 0) return nullptr;
    auto slotIndex = static_cast<unsigned char>(record->reserved[2]);
    std::uint32_t id;
    std::memcpy(&id, record->reserved + 3, sizeof id);
    if (slotIndex >= MaxSearches) return nullptr;
    Search& s = searches().slots[slotIndex];
    return s.id == 0 || s.id != id ? nullptr : &s;
}

// DOS matching: a name and a pattern are both spread over 8 + 3 places, "*"
// filling the rest of its part with "?"; "?" accepts any byte there.
void spread(std::string_view s, char out[11], bool pattern) {
    std::memset(out, ' ', 11);
    if (s == "." || s == "..") {
        std::memcpy(out, s.data(), s.size());
        return;
    }
    std::size_t i = 0, pos = 0;
    for (std::size_t limit : {std::size_t(8), std::size_t(11)}) {
        while (i < s.size() && s[i] != '.') {
            if (pattern && s[i] == '*') {
                while (pos < limit) out[pos++] = '?';
                while (i < s.size() && s[i] != '.') ++i;
                break;
            }
            if (pos < limit) out[pos++] = s[i];
            ++i;
        }
        if (i < s.size() && s[i] == '.') ++i;
        pos = 8;
    }
}

bool matches(const char tmpl[11], std::string_view name) {
    char n[11];
    spread(name, n, false);
    for (int k = 0; k < 11; ++k)
        if (tmpl[k] != '?' && tmpl[k] != n[k]) return false;
    return true;
}

void fill(find_t* rec, std::string_view name, unsigned attr, const struct stat& st) {
    rec->attrib = static_cast<std::uint8_t>(attr);
    dosDateTime(st.st_mtime, &rec->wr_date, &rec->wr_time);
    rec->size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    std::memset(rec->name, 0, sizeof rec->name);
    std::memcpy(rec->name, name.data(), name.size());
    rec->pad = 0;
}

// A pattern every name matches.
bool matchesAll(const char tmpl[11]) {
    for (int k = 0; k < 11; ++k)
        if (tmpl[k] != '?') return false;
    return true;
}

// The DOS rule: an entry with hidden, system or directory bits is found only
// when the mask asks for each of them.
bool wanted(unsigned attr, unsigned mask) {
    return (attr & (Hidden | System | Directory) & ~mask) == 0;
}

// A plain name (no wildcard, not "." or "..") is looked up in the table
// rather than searched for: a walk that picks each of many marked files by
// its own name would otherwise read the whole directory once per file.
bool plainName(const std::string& name) {
    return name != "." && name != ".." && validDosName(name);
}

// The one present entry of that name as a search order (empty when none).
std::shared_ptr<const std::vector<std::uint32_t>> namedEntry(const DirTable& t, const std::string& name) {
    auto one = std::make_shared<std::vector<std::uint32_t>>();
    const long i = t.findDos(name);
    if (i >= 0 && (t.entries[static_cast<std::size_t>(i)].flags & Present))
        one->push_back(static_cast<std::uint32_t>(i));
    return one;
}

int next(Search& s, find_t* rec) {
    while (s.dots < 2) {
        int which = s.dots++;
        std::string_view name = which == 0 ? "." : "..";
        if (!(s.mask & Directory) || !matches(s.tmpl, name)) continue;
        struct stat st;
        if (which == 0) {
            st = s.self;
        } else if (s.parentKnown) {
            st = s.parent;
        } else if (::fstatat(s.dir->fd, name.data(), &st, 0) != 0) {
            continue;
        }
        fill(rec, name, Directory, st);
        return Ok;
    }
    const auto& order = *s.order;
    DirTable& t = *s.table;
    while (s.pos < order.size()) {
        std::uint32_t idx = order[s.pos++];
        const Entry& e = t.entries[idx];
        if (!e.dos[0]) continue;
        std::string_view dosName = view(e.dos);
        if (!matches(s.tmpl, dosName)) continue;
        s.path.resize(s.dirLen);
        s.path.append(t.hostName(idx));
        const char* leaf = s.path.c_str() + s.dirLen;
        struct stat st, target;
        const int dirfd = s.dir->fd;
        const AheadStatus* ahead = s.ahead ? aheadAt(*s.ahead, t, s.pos - 1) : nullptr;
        // Only a name that is gone is taken from a helper's failure; any
        // other is the search's own to meet.
        if (ahead && ahead->statError && ahead->statError != ENOENT) ahead = nullptr;
        // What the call just before learnt of this very entry is not asked again.
        int known = -1;
        const bool gone = ahead ? ahead->statError != 0
                                : !foundStatus(t, idx, st, &known) && ::fstatat(dirfd, leaf, &st, AT_SYMLINK_NOFOLLOW) != 0;
        if (gone) continue;  // vanished since the scan
        if (ahead) st = ahead->st;
        unsigned attr;
        if (S_ISLNK(st.st_mode)) {
            noteFound(t, idx, st);
            // Links are followed for listing (a dangling one is listed as
            // itself) but carry attributes of their own.
            const bool followed = ::fstatat(dirfd, leaf, &target, 0) == 0;
            attr = attributesOfLink(s.path, st, followed ? &target : nullptr);
            if (followed) st = target;
        } else {
            const std::string_view name(leaf, s.path.size() - s.dirLen);
            attr = ahead       ? attributesRead(name, st, ahead->stored)
                   : known >= 0 ? static_cast<unsigned>(known)
                                : attributesAt(dirfd, name, s.path, st);
            noteFound(t, idx, st, static_cast<int>(attr));
        }
        if (!wanted(attr, s.mask)) continue;
        fill(rec, dosName, attr, st);
        if (e.flags & IsAlias) noteAlias(t, idx);
        // A walk makes a directory's copy right after finding it; files are
        // opened, and so remembered, before theirs is made.
        else if (S_ISDIR(st.st_mode)) noteSpelling(t, idx);
        return Ok;
    }
    return NoMoreFiles;
}

}  // namespace

void resetSearches() {
    for (Search& s : searches().slots) release(s);
}

}  // namespace dos::detail

namespace dos {

using namespace detail;

int findfirst(const char* pattern, unsigned attrmask, find_t* record) {
    if (!record) return setError(InvalidHandle);
    std::memset(record->reserved, 0, sizeof record->reserved);
    Resolved r;
    if (int e = resolve(pattern, Want::Pattern, r, true)) return setError(e);
    if (r.parts.empty()) return setError(FileNotFound);
    std::string dirPath = dosPathOf(r.drive, {r.parts.begin(), r.parts.end() - 1});
    if (int f = faultFor(dirPath, faults::Find)) return setError(f);
    if (int f = faultFor(r.dosPath, faults::Find)) return setError(f);
    if (attrmask == Volume) return setError(NoMoreFiles);  // the label is never found

    Searches& all = searches();
    Search* slot = nullptr;
    for (Search& s : all.slots)
        if (s.id == 0) { slot = &s; break; }
    if (!slot) {
        slot = &all.slots[0];
        for (Search& s : all.slots)
            if (s.id < slot->id) slot = &s;
        release(*slot);
    }
    int fd = -1;
    struct stat self;
    const std::string last = r.lastName();
    const bool plain = plainName(last);
    char tmpl[11];
    spread(last, tmpl, true);
    // A command going through every entry has their statuses read ahead.
    const bool readAll = runningCommand() && !plain && matchesAll(tmpl);
    const Resolved* at = r.dirHandle ? &r : nullptr;
    // A plain name takes the table as a lookup does: one the directory has
    // changed under still names its present entries (the search checks each
    // on the host), so deleting many marked files one by one does not read
    // the directory after each. A miss in a table that cannot prove itself
    // complete is looked up again after a full read.
    // The directory the resolution holds open serves such a search as it
    // is: the entries are reached by it, and it is read only on a miss.
    bool stale = false;
    std::shared_ptr<const DirHandle> dir;
    std::shared_ptr<DirTable> table;
    std::shared_ptr<const std::vector<std::uint32_t>> named;
    if (plain && r.searched && r.held) {
        // A directory the running command holds is searched as it stands,
        // and read again through its descriptor only on a miss.
        table = heldTable(*r.searched, r.searchedStatus, false);
        if (table) named = namedEntry(*table, last);
        if (table && named->empty() && (!table->verified || table->absorbed)) {
            table = heldTable(*r.searched, r.searchedStatus, true);
            if (table) named = namedEntry(*table, last);
        }
        if (!table) return setError(PathNotFound);
        self = r.searchedStatus;
        dir = r.searched;
    } else if (plain && r.searched) {
        table = tableFor(r.hostDir, nullptr, false, &r.searchedStatus, &self, &stale);
        if (table) named = namedEntry(*table, last);
        if (named && !named->empty()) dir = r.searched;
    }
    if (!dir) {
        stale = false;
        table = tableFor(r.hostDir, &fd, !plain, nullptr, &self, plain ? &stale : nullptr, at, readAll);
        if (table && plain) {
            named = namedEntry(*table, last);
            if (named->empty() && (stale || !table->verified || table->absorbed)) {
                ::close(fd);
                table = tableFor(r.hostDir, &fd, true, nullptr, &self, nullptr, at);
                if (table) named = namedEntry(*table, last);
            }
        }
        if (!table) return setError(PathNotFound);
        dir = std::make_shared<const DirHandle>(fd);
    }
    Search& s = *slot;
    s.self = self;
    s.parentKnown = r.parentStatted;
    s.parent = r.parent;
    s.id = ++all.counter;
    s.table = table;
    s.order = named ? named : table->order;
    s.pos = 0;
    s.dir = std::move(dir);
    s.path = r.hostDir;
    if (s.path.back() != '/') s.path += '/';
    s.dirLen = s.path.size();
    std::memcpy(s.tmpl, tmpl, sizeof tmpl);
    s.mask = attrmask;
    s.dots = r.parts.size() > 1 ? 0 : 2;  // a root has no "." and ".."
    // A first reading of the directory began reading the statuses already.
    if (readAll) s.ahead = table->ahead ? std::move(table->ahead) : startReadAhead(*table, s.order, s.dir, s.path);
    if (table->ahead) {
        stopReadAhead(*table->ahead);
        table->ahead.reset();
    }

    std::size_t slotIndex = static_cast<std::size_t>(slot - all.slots);
    std::memcpy(record->reserved, Magic, 2);
    record->reserved[2] = static_cast<char>(slotIndex);
    std::memcpy(record->reserved + 3, &s.id, sizeof s.id);

    int e = next(s, record);
    releaseFound();
    if (e) {
        release(s);
        std::memset(record->reserved, 0, sizeof record->reserved);
        bool wild = last.find_first_of("*?") != std::string::npos;
        return setError(wild ? NoMoreFiles : FileNotFound);
    }
    return Ok;
}

int findnext(find_t* record) {
    Search* s = searchOf(record);
    if (!s) return setError(NoMoreFiles);
    int e = next(*s, record);
    if (e) {
        release(*s);
        return setError(e);
    }
    return Ok;
}

void findclose(find_t* record) {
    if (Search* s = searchOf(record)) release(*s);
    if (record) std::memset(record->reserved, 0, sizeof record->reserved);
}

}  // namespace dos
