// Name tunnelling: a new entry created under an alias the layer handed out
// gets the long name the alias stood for, so long names survive the
// program's copies and moves. Also the host-side queries of the name view.
#include "platform/dos/dos_internal.h"
#include "platform/text/sjis.h"

#include <cerrno>

namespace dos::detail {

namespace {

// How many recently seen aliases (and spellings) are remembered; a lookup
// searches from the newest, so the most recent use of a name wins.
constexpr std::size_t TunnelSize = 64;

// The most recent TunnelSize items, visited newest first.
template <class T>
class RecentRing {
public:
    void add(T item) {
        if (items_.size() < TunnelSize) items_.push_back(std::move(item));
        else items_[next_] = std::move(item);
        next_ = (next_ + 1) % TunnelSize;
    }
    // The first item, newest first, for which found(item) is true.
    template <class F>
    const T* newest(F found) const {
        const std::size_t n = items_.size();
        for (std::size_t k = 0; k < n; ++k) {
            const T& item = items_[(next_ + n - 1 - k) % n];
            if (found(item)) return &item;
        }
        return nullptr;
    }
    std::vector<T>& items() { return items_; }
    void clear() {
        items_.clear();
        next_ = 0;
    }

private:
    std::vector<T> items_;
    std::size_t next_ = 0;
};

// A ring entry names its table and entry: tables that handed out aliases
// live for the whole run, so no name is copied here.
struct Seen {
    const DirTable* table;
    std::uint32_t index;
};

RecentRing<Seen>& tunnel() {
    static RecentRing<Seen> t;
    return t;
}

// Plain 8.3 host names spelt in another letter case (readme.txt, seen as
// README.TXT) tunnel too, so that a copy or move keeps the spelling a
// case-sensitive file system tells apart (Makefile must not become
// MAKEFILE). Kept as strings: such entries' tables may be dropped.
struct Spelling {
    std::string dos;
    std::string host;
};

RecentRing<Spelling>& spellings() {
    static RecentRing<Spelling> s;
    return s;
}

// By the directory's descriptor when the resolution holds one.
bool existsOnHost(const Resolved& r, std::string_view name) {
    std::string p;
    if (!r.dirHandle) {
        p = r.hostDir;
        if (p.back() != '/') p += '/';
    }
    p.append(name);
    struct stat st;
    return ::fstatat(r.atDir(), p.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

}  // namespace

void noteAlias(const DirTable& t, std::uint32_t index) {
    const_cast<DirTable&>(t).aliasesHanded = true;
    if (t.entries[index].flags & IsAlias) tunnel().add(Seen{&t, index});
}

bool tunnelledName(std::string_view dosName, std::string& hostName) {
    const Seen* seen = tunnel().newest([&](const Seen& item) {
        if (!item.table) return false;
        const Entry& e = item.table->entries[item.index];
        return (e.flags & IsAlias) && view(e.dos) == dosName;
    });
    if (!seen) return false;
    hostName = std::string(seen->table->hostName(seen->index));
    return true;
}

void noteSpelling(const DirTable& t, std::uint32_t index) {
    const Entry& e = t.entries[index];
    if (e.flags & IsAlias) return;
    const std::string_view dos = view(e.dos);
    const std::string_view host = t.hostName(index);
    if (host != dos) spellings().add(Spelling{std::string(dos), std::string(host)});
}

namespace {

bool tunnelledSpelling(std::string_view dosName, std::string& hostName) {
    const Spelling* seen =
        spellings().newest([&](const Spelling& item) { return sjis::equalsNoCase(item.dos, dosName); });
    if (!seen) return false;
    hostName = seen->host;
    return true;
}

}  // namespace

std::string newHostName(const Resolved& r, bool exclusive) {
    std::string name = r.lastName();
    std::string longName;
    // Never over another host entry: a long name (or spelling) that is
    // already taken in the target directory is not tunnelled.
    if (tunnelledName(name, longName) && !existsOnHost(r, longName)) return longName;
    bool exact = false;
    std::string host = sjis::toUtf8(name, &exact);
    // A spelling that is the name's own (a Japanese name copied as it was
    // seen) is no other host entry's and is made as the name is.
    if (tunnelledSpelling(name, longName) && longName != host && !existsOnHost(r, longName)) return longName;
    if (!exact || (!exclusive && existsOnHost(r, host))) return {};
    return host;
}

void registerCreated(const Resolved& r, const std::string& hostName) {
    if (!r.table) return;
    // Mostly the host name is the DOS name itself (upper case, checked by
    // the path's parsing), which is its own plain name.
    const std::string name = r.lastName();
    bool alias = !(hostName == name && sjis::isAscii(hostName)) && view(plainDosName(hostName)) != name;
    std::uint32_t i = r.table->addEntry(hostName, name, alias, DT_UNKNOWN);
    if (alias) noteAlias(*r.table, i);
    absorbChange(r);
}

void forgetTunnelled(const DirTable* t) {
    for (Seen& item : tunnel().items())
        if (item.table == t) item.table = nullptr;
}

void resetTunnel() {
    tunnel().clear();
    spellings().clear();
}

}  // namespace dos::detail

namespace dos {

using namespace detail;

int hostPath(const char* dosPath, std::string& out) {
    Resolved r;
    int e = resolve(dosPath, Want::Parent, r);
    if (e == AccessDenied && resolve(dosPath, Want::Existing, r) == Ok) e = Ok;
    if (e) return setError(e);
    out = exportedHostPath(r);
    return Ok;
}

std::string dosName(const std::string& hostDirectory, const std::string& hostName) {
    ensureInit();
    auto t = tableFor(hostDirectory);
    if (!t) return {};
    long i = t->findHost(hostName);
    if ((i < 0 || !(t->entries[i].flags & Present)) && !t->verified && !t->absorbed) {
        t = tableFor(hostDirectory, nullptr, true);
        if (!t) return {};
        i = t->findHost(hostName);
    }
    if (i < 0 || !(t->entries[i].flags & Present) || !t->entries[i].dos[0]) return {};
    noteAlias(*t, static_cast<std::uint32_t>(i));
    return std::string(view(t->entries[i].dos));
}

}  // namespace dos
