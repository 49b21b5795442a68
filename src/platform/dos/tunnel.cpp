// Name tunnelling: a new entry created under an alias the layer handed out
// gets the long name the alias stood for, so long names survive the
// program's copies and moves. Also the host-side queries of the name view.
#include "platform/dos/dos_internal.h"
#include "platform/text/sjis.h"

#include <cerrno>

namespace dos::detail {

namespace {

// The most recently seen aliases, newest last; a lookup searches from the
// newest, so the most recent use of an alias wins.
constexpr std::size_t TunnelSize = 64;

// A ring entry names its table and entry: tables that handed out aliases
// live for the whole run, so no name is copied here.
struct Seen {
    const DirTable* table;
    std::uint32_t index;
};

struct Tunnel {
    std::vector<Seen> ring;
    std::size_t next = 0;
};

Tunnel& tunnel() {
    static Tunnel t;
    return t;
}

bool existsOnHost(const std::string& dir, std::string_view name) {
    std::string p = dir;
    if (p.back() != '/') p += '/';
    p.append(name);
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

void noteAlias(const DirTable& t, std::uint32_t index) {
    const_cast<DirTable&>(t).aliasesHanded = true;
    const Entry& e = t.entries[index];
    if (!(e.flags & IsAlias)) return;
    Tunnel& tu = tunnel();
    Seen item{&t, index};
    if (tu.ring.size() < TunnelSize) {
        tu.ring.push_back(item);
    } else {
        tu.ring[tu.next] = item;
    }
    tu.next = (tu.next + 1) % TunnelSize;
}

bool tunnelledName(std::string_view dosName, std::string& hostName) {
    const Tunnel& tu = tunnel();
    std::size_t n = tu.ring.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Seen& item = tu.ring[(tu.next + TunnelSize - 1 - k) % TunnelSize % n];
        if (!item.table) continue;
        const Entry& e = item.table->entries[item.index];
        if ((e.flags & IsAlias) && view(e.dos) == dosName) {
            hostName = std::string(item.table->hostName(item.index));
            return true;
        }
    }
    return false;
}

// Plain 8.3 host names spelt in another letter case (readme.txt, seen as
// README.TXT) tunnel too, so that a copy or move keeps the spelling a
// case-sensitive file system tells apart (Makefile must not become
// MAKEFILE). Kept as strings: such entries' tables may be dropped.
namespace {

struct Spelling {
    std::string dos;
    std::string host;
};

struct Spellings {
    std::vector<Spelling> ring;
    std::size_t next = 0;
};

Spellings& spellings() {
    static Spellings s;
    return s;
}

bool tunnelledSpelling(std::string_view dosName, std::string& hostName) {
    const Spellings& sp = spellings();
    const std::size_t n = sp.ring.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Spelling& item = sp.ring[(sp.next + n - 1 - k) % n];
        if (sjis::equalsNoCase(item.dos, dosName)) {
            hostName = item.host;
            return true;
        }
    }
    return false;
}

}  // namespace

void noteSpelling(const DirTable& t, std::uint32_t index) {
    const Entry& e = t.entries[index];
    if (e.flags & IsAlias) return;
    const std::string_view dos = view(e.dos);
    const std::string_view host = t.hostName(index);
    if (host == dos) return;
    Spellings& sp = spellings();
    Spelling item{std::string(dos), std::string(host)};
    if (sp.ring.size() < TunnelSize) {
        sp.ring.push_back(std::move(item));
    } else {
        sp.ring[sp.next] = std::move(item);
    }
    sp.next = (sp.next + 1) % TunnelSize;
}

std::string newHostName(const Resolved& r, bool exclusive) {
    std::string name = r.lastName();
    std::string longName;
    // Never over another host entry: a long name (or spelling) that is
    // already taken in the target directory is not tunnelled.
    if (tunnelledName(name, longName) && !existsOnHost(r.hostDir, longName)) return longName;
    if (tunnelledSpelling(name, longName) && !existsOnHost(r.hostDir, longName)) return longName;
    bool exact = false;
    std::string host = sjis::toUtf8(name, &exact);
    if (!exact || (!exclusive && existsOnHost(r.hostDir, host))) return {};
    return host;
}

void registerCreated(const Resolved& r, const std::string& hostName) {
    if (!r.table) return;
    std::string plain = plainDosName(hostName);
    bool alias = plain != r.lastName();
    std::uint32_t i = r.table->addEntry(hostName, r.lastName(), alias, DT_UNKNOWN);
    if (alias) noteAlias(*r.table, i);
    absorbChange(*r.table, r.hostDir, r.dirHandle ? r.dirHandle->fd : -1);
}

void forgetTunnelled(const DirTable* t) {
    Tunnel& tu = tunnel();
    for (Seen& item : tu.ring)
        if (item.table == t) item.table = nullptr;
}

void resetTunnel() {
    tunnel().ring.clear();
    tunnel().next = 0;
    spellings().ring.clear();
    spellings().next = 0;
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
