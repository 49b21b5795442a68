// The cache of directory tables: one per host directory (by device and
// inode), rescanned when the directory's stamp shows a change.
#include "platform/dos/dos_internal.h"
#include "platform/dos/read_ahead.h"

#include <fcntl.h>
#include <time.h>

#include <list>
#include <map>

namespace dos::detail {

namespace {

struct Key {
    dev_t dev;
    ino_t ino;
    bool operator<(const Key& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

// Beyond this many full tables the oldest are dropped, or, when they handed
// out aliases (which must keep naming their entries for the whole run),
// shrunk to those aliases.
constexpr std::size_t KeepFull = 256;

struct Cache {
    std::map<Key, std::shared_ptr<DirTable>> tables;
    std::list<Key> recent;  // least recently used first
};

Cache& cache() {
    static Cache c;
    return c;
}

bool same(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A stamp taken within this window of a change may not show a later change
// made in the same clock tick of the file system: such a table is rescanned.
constexpr long RacyNanos = 2'000'000'000L;

long long nanos(const struct timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// Whether a reading of the directory, begun now, is known complete for as
// long as its status stays `st`.
bool provable(const struct stat& st) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanos(now) - nanos(st.st_mtim) > RacyNanos && nanos(now) - nanos(st.st_ctim) > RacyNanos;
}

void trim() {
    Cache& c = cache();
    for (auto it = c.recent.begin(); it != c.recent.end() && c.recent.size() > KeepFull;) {
        auto t = c.tables.find(*it);
        if (t == c.tables.end()) {
            it = c.recent.erase(it);
        } else if (t->second.use_count() > 1) {
            ++it;  // a running search holds it
        } else {
            if (t->second->aliasesHanded) {
                t->second->compact();
                t->second->cached = false;
            } else {
                c.tables.erase(t);
            }
            it = c.recent.erase(it);
        }
    }
}

}  // namespace

std::shared_ptr<DirTable> tableFor(const std::string& hostDir, int* dirfdOut, bool listing,
                                   const struct stat* known, struct stat* status, bool* stale,
                                   const Resolved* at, bool readAhead) {
    if (dirfdOut) *dirfdOut = -1;
    if (stale) *stale = false;
    struct stat st;
    int fd = -1;
    if (dirfdOut) {
        fd = at ? ::openat(at->atDir(), at->atName(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                : ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            if (fd >= 0) ::close(fd);
            return nullptr;
        }
    } else if (known) {
        st = *known;
        if (!S_ISDIR(st.st_mode)) return nullptr;
    } else if (::stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return nullptr;
    }
    if (status) *status = st;
    Cache& c = cache();
    Key key{st.st_dev, st.st_ino};
    auto& slot = c.tables[key];
    bool fresh = !slot;
    if (fresh) slot = std::make_shared<DirTable>();
    std::shared_ptr<DirTable> t = slot;
    bool matches = !fresh && same(t->mtime, st.st_mtim) && same(t->ctime, st.st_ctim);
    // A listing reads the directory again unless its stamp proves it
    // unchanged; a lookup also accepts a stamp that is recent or that the
    // layer's own changes moved on (a miss is looked up again after a scan).
    bool usable = listing ? matches && t->verified && !t->absorbed : matches;
    if (!usable && stale && !fresh && !listing) {
        *stale = true;
        usable = true;
    }
    if (!usable) {
        if (fd < 0) fd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool complete = provable(st);
        // The statuses are read on helper threads while the names get their
        // DOS names: the reading has its own descriptor of the directory.
        std::function<void(const DirTable&)> namesRead;
        if (readAhead && fd >= 0)
            namesRead = [&](const DirTable& table) {
                if (!readAheadPays(table.order->size())) return;
                const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
                if (own >= 0) t->ahead = startReadAhead(table, table.order, std::make_shared<const DirHandle>(own), hostDir, true);
            };
        if (fd < 0 || !t->rescan(fd, namesRead)) {
            if (fd >= 0) ::close(fd);
            if (fresh) c.tables.erase(key);
            return nullptr;
        }
        t->dev = st.st_dev;
        t->ino = st.st_ino;
        t->mtime = st.st_mtim;
        t->ctime = st.st_ctim;
        t->verified = complete;
        t->absorbed = false;
        // Names that came and went (a busy temporary directory) are let go
        // once they are most of the table, when no search holds it.
        if (t->vanished > 1024 && t->vanished * 2 > t->entries.size() && t.use_count() == 2)
            t->compact(true);
    }
    if (!t->cached) {
        t->cached = true;
        c.recent.push_back(key);
        trim();
    }
    if (dirfdOut) {
        *dirfdOut = fd;
    } else if (fd >= 0) {
        ::close(fd);
    }
    return t;
}

std::shared_ptr<DirTable> heldTable(const DirHandle& dir, const struct stat& st, bool listing) {
    auto it = cache().tables.find(Key{st.st_dev, st.st_ino});
    if (it != cache().tables.end() && (!listing || (it->second->verified && !it->second->absorbed)))
        return it->second;
    Resolved here;
    here.dirHandle = std::shared_ptr<const DirHandle>(std::shared_ptr<const DirHandle>(), &dir);
    here.leaf = ".";
    int fd = -1;
    auto t = tableFor(std::string(), &fd, listing, nullptr, nullptr, nullptr, &here);
    if (fd >= 0) ::close(fd);
    return t;
}

void absorbChange(const Resolved& r) {
    DirTable& t = *r.table;
    if (r.held) {
        // Its stamp is not looked at while the command runs; after it, the
        // stamp taken before the change makes the next check read it again.
        t.absorbed = true;
        t.verified = false;
        return;
    }
    // Taken at once: a stamp seen only later could hold someone else's
    // change made in the same clock tick, which would then go unseen.
    struct stat st;
    if ((r.dirHandle ? ::fstat(r.dirHandle->fd, &st) : ::stat(r.hostDir.c_str(), &st)) != 0) return;
    t.mtime = st.st_mtim;
    t.ctime = st.st_ctim;
    t.absorbed = true;
    t.verified = false;
}

void noteChangeOf(const std::string& hostDir) {
    struct stat st;
    if (::stat(hostDir.c_str(), &st) != 0) return;
    auto it = cache().tables.find(Key{st.st_dev, st.st_ino});
    if (it == cache().tables.end()) return;
    // Not absorbed either: a name missing from it is looked up again.
    it->second->verified = false;
    it->second->absorbed = false;
}

void resetTables() {
    cache().tables.clear();
    cache().recent.clear();
}

}  // namespace dos::detail

namespace dos {

void noteHostChange(const std::string& hostDirectory) { detail::noteChangeOf(hostDirectory); }

void readNames(const std::string& hostDirectory) {
    // A reading that could not prove itself complete would be done again by
    // the listing.
    struct stat st;
    if (::stat(hostDirectory.c_str(), &st) != 0 || !detail::provable(st)) return;
    detail::tableFor(hostDirectory, nullptr, true, &st);
}

}  // namespace dos
