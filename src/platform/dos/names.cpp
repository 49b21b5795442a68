// The 8.3 name view: which host names are shown as they are, and the aliases
// of the others.
#include "platform/dos/dos_internal.h"
#include "platform/text/sjis.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace dos::detail {

std::uint64_t hashBytes(std::string_view s, std::uint64_t seed) {
    std::uint64_t h = 1469598103934665603ull ^ seed;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // FNV's low bits depend only on the low bits of the bytes: mix the high
    // ones down, as the tables index by the low bits.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

DosName makeDosName(std::string_view s) {
    DosName n{};
    std::memcpy(n.data(), s.data(), s.size() < n.size() ? s.size() : n.size());
    return n;
}

namespace {

// Characters DOS refuses in a name (besides control characters).
bool forbidden(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return true;
    switch (c) {
    case ' ': case '"': case '*': case '+': case ',': case '/': case ':': case ';':
    case '<': case '=': case '>': case '?': case '[': case '\\': case ']': case '|':
    case '.':
        return true;
    default:
        return false;
    }
}

bool trailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Checks one part (base or extension) of a name; wildcards allowed on request.
bool validPart(std::string_view s, std::size_t maxLen, bool wild, bool allowEmpty) {
    if (s.size() > maxLen) return false;
    if (s.empty()) return allowEmpty;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (sjis::isLeadByte(c)) {
            if (i + 1 >= s.size() || !trailByte(static_cast<unsigned char>(s[i + 1]))) return false;
            ++i;
            continue;
        }
        if (wild && (c == '*' || c == '?')) continue;
        if (forbidden(c)) return false;
    }
    return true;
}

bool validName(std::string_view name, bool wild) {
    if (name.empty() || name.size() > 12) return false;
    std::size_t dot = sjis::findFirst(name, '.');
    if (dot == std::string_view::npos) return validPart(name, 8, wild, false);
    if (sjis::findFirst(name, '.', dot + 1) != std::string_view::npos) return false;
    std::string_view base = name.substr(0, dot), ext = name.substr(dot + 1);
    if (!validPart(base, 8, wild, wild)) return false;
    // "A." is not a name a host entry can carry; a pattern may end in a dot.
    return validPart(ext, 3, wild, wild);
}

// Cuts s to at most n bytes without splitting a double-byte character.
std::string_view cut(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t len = sjis::charLength(s, i);
        if (i + len > n) break;
        i += len;
    }
    return s.substr(0, i);
}

}  // namespace

bool validDosName(std::string_view name) { return validName(name, false); }
bool validDosPattern(std::string_view name) { return validName(name, true); }

std::string plainDosName(std::string_view hostName) {
    if (hostName.empty() || hostName.size() > 12 * 3) return {};
    std::string name;
    if (sjis::isAscii(hostName)) {
        if (hostName.size() > 12) return {};
        name.assign(hostName);
    } else {
        if (!sjis::isValidUtf8(hostName)) return {};
        bool exact = false;
        name = sjis::fromUtf8(hostName, &exact);
        if (!exact || name.size() > 12) return {};
        // A name whose Shift JIS form does not convert back to the same host
        // name would be created under another name: it needs an alias.
        bool back = false;
        if (sjis::toUtf8(name, &back) != hostName || !back) return {};
    }
    sjis::upperAscii(name);
    if (!validDosName(name)) return {};
    return name;
}

// ---- the table --------------------------------------------------------------

namespace {
std::uint64_t keyHash(std::string_view s) { return hashBytes(s); }
}  // namespace

long DirTable::findDos(std::string_view dosName) const {
    if (byDos_.empty()) return -1;
    std::size_t mask = byDos_.size() - 1;
    for (std::size_t p = keyHash(dosName) & mask;; p = (p + 1) & mask) {
        std::uint32_t v = byDos_[p];
        if (!v) return -1;
        if (view(entries[v - 1].dos) == dosName) return static_cast<long>(v - 1);
    }
}

long DirTable::findHost(std::string_view name) const {
    if (byHost_.empty()) return -1;
    std::size_t mask = byHost_.size() - 1;
    for (std::size_t p = keyHash(name) & mask;; p = (p + 1) & mask) {
        std::uint32_t v = byHost_[p];
        if (!v) return -1;
        if (hostName(v - 1) == name) return static_cast<long>(v - 1);
    }
}

namespace {

// Doubles an open-addressing index of entry numbers (1-based, 0 = free)
// and places every entry again by the key it is found by.
template <class Key>
void regrow(std::vector<std::uint32_t>& index, Key key) {
    std::vector<std::uint32_t> old;
    old.swap(index);
    index.assign(old.empty() ? 64 : old.size() * 2, 0);
    const std::size_t mask = index.size() - 1;
    for (std::uint32_t v : old) {
        if (!v) continue;
        std::size_t p = keyHash(key(v - 1)) & mask;
        while (index[p]) p = (p + 1) & mask;
        index[p] = v;
    }
}

}  // namespace

void DirTable::growDos() {
    regrow(byDos_, [this](std::uint32_t i) { return view(entries[i].dos); });
}

void DirTable::growHost() {
    regrow(byHost_, [this](std::uint32_t i) { return hostName(i); });
}

// Points the DOS-name slot at entry i: a slot that already holds the same
// name (an entry that vanished, whose plain name is free again) is taken over.
void DirTable::insertDos(std::uint32_t i) {
    if ((dosCount_ + 1) * 2 > byDos_.size()) growDos();
    std::size_t mask = byDos_.size() - 1;
    std::string_view key = view(entries[i].dos);
    std::size_t p = keyHash(key) & mask;
    for (; byDos_[p]; p = (p + 1) & mask) {
        if (view(entries[byDos_[p] - 1].dos) == key) {
            byDos_[p] = i + 1;
            return;
        }
    }
    byDos_[p] = i + 1;
    ++dosCount_;
}

void DirTable::insertHost(std::uint32_t i) {
    if ((hostCount_ + 1) * 2 > byHost_.size()) growHost();
    std::size_t mask = byHost_.size() - 1;
    std::size_t p = keyHash(hostName(i)) & mask;
    while (byHost_[p]) p = (p + 1) & mask;
    byHost_[p] = i + 1;
    ++hostCount_;
}

std::uint32_t DirTable::pushEntry(std::string_view name, std::uint8_t type) {
    Entry e{};
    e.nameOff = static_cast<std::uint32_t>(arena.size());
    e.nameLen = static_cast<std::uint16_t>(name.size());
    e.type = type;
    e.flags = Present;
    arena.append(name);
    entries.push_back(e);
    return static_cast<std::uint32_t>(entries.size() - 1);
}

std::uint32_t DirTable::appendEntry(std::string_view name, std::uint8_t type) {
    const std::uint32_t i = pushEntry(name, type);
    insertHost(i);
    return i;
}

namespace {

constexpr std::uint64_t LongSeed = 0x5bd1e995;

// The long name's preferred alias, shared by all directories, so that the
// same long name is seen under the same alias wherever that is free. Keyed by
// a hash of the long name: a rare collision only changes a preference, which
// is always checked against the directory.
class PreferredAliases {
public:
    const DosName* find(std::uint64_t key) const {
        if (slots_.empty()) return nullptr;
        key |= 1;  // 0 marks a free slot
        std::size_t mask = slots_.size() - 1;
        for (std::size_t p = key & mask;; p = (p + 1) & mask) {
            if (slots_[p].key == key) return &slots_[p].dos;
            if (!slots_[p].key) return nullptr;
        }
    }
    void insert(std::uint64_t key, const DosName& dos) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        key |= 1;
        std::size_t mask = slots_.size() - 1;
        std::size_t p = key & mask;
        while (slots_[p].key && slots_[p].key != key) p = (p + 1) & mask;
        if (!slots_[p].key) ++count_;
        slots_[p] = {key, dos};
    }
    void clear() {
        slots_.clear();
        slots_.shrink_to_fit();
        count_ = 0;
    }

private:
    struct Slot {
        std::uint64_t key;
        DosName dos;
    };
    std::vector<Slot> slots_;
    std::size_t count_ = 0;

    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{0, {}});
        std::size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (!s.key) continue;
            std::size_t p = s.key & mask;
            while (slots_[p].key) p = (p + 1) & mask;
            slots_[p] = s;
        }
    }
};

PreferredAliases& preferredAliases() {
    static PreferredAliases map;
    return map;
}

// Basis (at most 6 bytes) and extension (at most 3) of an alias: Shift JIS,
// upper case, spaces and extra dots dropped, characters DOS refuses
// replaced by "_". Returns the lengths through bLen and eLen.
void aliasParts(std::string_view hostName, char base[6], std::size_t& bLen, char ext[3],
                std::size_t& eLen) {
    std::string converted;
    std::string_view name = hostName;
    if (!sjis::isAscii(hostName)) {
        converted = sjis::fromUtf8(hostName, nullptr, "_");
        name = converted;
    }
    std::size_t start = 0;
    while (start < name.size() && (name[start] == '.' || name[start] == ' ')) ++start;
    std::string_view rest = name.substr(start);
    std::size_t dot = sjis::findLast(rest, '.');
    std::string_view b = rest, e;
    if (dot != std::string_view::npos) {
        b = rest.substr(0, dot);
        e = rest.substr(dot + 1);
    }
    auto clean = [](std::string_view s, std::size_t limit, char* out, std::size_t& len) {
        len = 0;
        for (std::size_t i = 0; i < s.size() && len < limit;) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            std::size_t n = sjis::charLength(s, i);
            if (n == 2) {
                if (!trailByte(static_cast<unsigned char>(s[i + 1]))) {
                    out[len++] = '_';
                } else {
                    if (len + 2 > limit) break;
                    out[len++] = s[i];
                    out[len++] = s[i + 1];
                }
            } else if (c == ' ' || c == '.') {
                // dropped
            } else if (forbidden(c) || sjis::isLeadByte(c)) {
                out[len++] = '_';
            } else {
                out[len++] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
            }
            i += n;
        }
    };
    clean(b, 6, base, bLen);
    clean(e, 3, ext, eLen);
    if (bLen == 0) base[bLen++] = '_';
}

}  // namespace

void resetNames() { preferredAliases().clear(); }

DosName DirTable::makeAlias(std::string_view name) {
    std::uint64_t longKey = hashBytes(name, LongSeed);
    auto& preferred = preferredAliases();
    const DosName* pref = preferred.find(longKey);
    if (pref && findDos(view(*pref)) < 0) return *pref;

    char base[6], ext[3];
    std::size_t bLen, eLen;
    aliasParts(name, base, bLen, ext, eLen);
    char key[10];
    std::memcpy(key, base, bLen);
    key[bLen] = '.';
    std::memcpy(key + bLen + 1, ext, eLen);
    std::uint32_t& next = nextNumber_[hashBytes({key, bLen + 1 + eLen})];
    if (next == 0) next = 1;
    std::string_view basis(base, bLen);
    for (;; ++next) {
        char digits[12];
        std::size_t dLen = 0;
        for (std::uint32_t v = next; v; v /= 10) digits[dLen++] = static_cast<char>('0' + v % 10);
        if (dLen > 6) break;  // the basis is exhausted
        char alias[12];
        std::string_view kept = cut(basis, 7 - dLen);
        std::size_t len = kept.size();
        std::memcpy(alias, kept.data(), len);
        alias[len++] = '~';
        while (dLen) alias[len++] = digits[--dLen];
        if (eLen) {
            alias[len++] = '.';
            std::memcpy(alias + len, ext, eLen);
            len += eLen;
        }
        std::string_view candidate(alias, len);
        if (findDos(candidate) < 0) {
            ++next;
            DosName d = makeDosName(candidate);
            if (!pref) preferred.insert(longKey, d);
            return d;
        }
    }
    return DosName{};
}

std::uint32_t DirTable::addEntry(std::string_view name, std::string_view dosName, bool alias,
                                 std::uint8_t type) {
    long i = findHost(name);
    std::uint32_t idx = i >= 0 ? static_cast<std::uint32_t>(i) : appendEntry(name, type);
    Entry& e = entries[idx];
    e.flags = static_cast<std::uint8_t>(Present | (alias ? IsAlias : 0));
    e.type = type;
    e.dos = makeDosName(dosName);
    insertDos(idx);
    // The listing order is left alone: the directory's next listing reads
    // the directory again, since the layer's own change moved its stamp.
    return idx;
}

void DirTable::rename(std::uint32_t index, std::string_view newDosName) {
    entries[index].dos = makeDosName(newDosName);
    insertDos(index);
}

bool DirTable::rescan(int dirfd) {
    std::vector<std::uint32_t> newOrder;
    std::vector<std::uint32_t> pending;
    if (entries.empty()) {
        // The first scan of a directory: every name is new, and the indexes
        // are sized once.
        if (!forEachHostEntry(dirfd, [&](std::string_view name, std::uint8_t type) { pushEntry(name, type); }))
            return false;
        std::size_t cap = 64;
        while (cap < entries.size() * 2 + 2) cap *= 2;
        byHost_.assign(cap, 0);
        byDos_.assign(cap, 0);
        newOrder.resize(entries.size());
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            insertHost(i);
            newOrder[i] = i;
        }
        pending = newOrder;
    } else {
        newOrder.reserve(order ? order->size() + 16 : 64);
        std::vector<char> seen(entries.size(), 0);
        if (!forEachHostEntry(dirfd, [&](std::string_view name, std::uint8_t type) {
                long i = findHost(name);
                if (i >= 0) {
                    auto idx = static_cast<std::uint32_t>(i);
                    seen[idx] = 1;
                    Entry& e = entries[idx];
                    bool wasPresent = e.flags & Present;
                    e.type = type;
                    e.flags |= Present;
                    // An entry that comes back may have lost its name to a
                    // newcomer while it was away.
                    if (!wasPresent && findDos(view(e.dos)) != i) pending.push_back(idx);
                    newOrder.push_back(idx);
                } else {
                    std::uint32_t idx = appendEntry(name, type);
                    seen.push_back(1);
                    pending.push_back(idx);
                    newOrder.push_back(idx);
                }
            }))
            return false;
        vanished = 0;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            if (!seen[i]) entries[i].flags &= static_cast<std::uint8_t>(~Present);
            if (!(entries[i].flags & (Present | IsAlias))) ++vanished;
        }
    }
    assignNames(pending);
    order = std::make_shared<const std::vector<std::uint32_t>>(std::move(newOrder));
    return true;
}

void DirTable::assignNames(const std::vector<std::uint32_t>& pending) {
    // Plain names first, in directory order: a host entry whose own name is a
    // valid 8.3 name keeps it against any alias; the first of two names that
    // differ only in case keeps it against the other.
    std::vector<std::uint32_t> needAlias;
    for (std::uint32_t idx : pending) {
        std::string plain = plainDosName(hostName(idx));
        long owner = plain.empty() ? -1 : findDos(plain);
        bool free = !plain.empty()
                    && (owner < 0
                        || (!(entries[owner].flags & Present) && !(entries[owner].flags & IsAlias)));
        if (free) {
            entries[idx].dos = makeDosName(plain);
            entries[idx].flags &= static_cast<std::uint8_t>(~IsAlias);
            insertDos(idx);
        } else {
            needAlias.push_back(idx);
        }
    }
    // Long names that already have an alias elsewhere claim it before new
    // long names are numbered, so a name is seen the same in every directory.
    auto& preferred = preferredAliases();
    std::vector<std::uint32_t> numbered;
    for (std::uint32_t idx : needAlias) {
        const DosName* pref = preferred.find(hashBytes(hostName(idx), LongSeed));
        if (pref && findDos(view(*pref)) < 0) {
            entries[idx].dos = *pref;
            entries[idx].flags |= IsAlias;
            insertDos(idx);
        } else {
            numbered.push_back(idx);
        }
    }
    for (std::uint32_t idx : numbered) {
        DosName d = makeAlias(hostName(idx));
        entries[idx].dos = d;
        entries[idx].flags |= IsAlias;
        if (d[0]) insertDos(idx);
    }
}

void DirTable::compact(bool keepPresent) {
    forgetTunnelled(this);
    std::string keptArena;
    std::vector<Entry> kept;
    std::vector<std::uint32_t> newIndex(entries.size(), UINT32_MAX);
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        bool keep = (entries[i].flags & IsAlias) || (keepPresent && (entries[i].flags & Present));
        if (!keep) continue;
        Entry e = entries[i];
        e.nameOff = static_cast<std::uint32_t>(keptArena.size());
        keptArena.append(hostName(i));
        newIndex[i] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(e);
    }
    arena.swap(keptArena);
    arena.shrink_to_fit();
    entries.swap(kept);
    entries.shrink_to_fit();
    byDos_.clear();
    byHost_.clear();
    dosCount_ = hostCount_ = 0;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        insertHost(i);
        if (entries[i].dos[0]) insertDos(i);
    }
    vanished = 0;
    if (keepPresent && order) {
        auto renumbered = std::make_shared<std::vector<std::uint32_t>>();
        renumbered->reserve(order->size());
        for (std::uint32_t i : *order)
            if (newIndex[i] != UINT32_MAX) renumbered->push_back(newIndex[i]);
        order = std::move(renumbered);
        return;
    }
    order.reset();
    mtime = ctime = {};
    verified = absorbed = false;
}

std::size_t DirTable::memoryUsed() const {
    return sizeof(*this) + arena.capacity() + entries.capacity() * sizeof(Entry)
           + (byDos_.capacity() + byHost_.capacity()) * sizeof(std::uint32_t)
           + (order ? order->capacity() * sizeof(std::uint32_t) : 0)
           + nextNumber_.size() * 48;
}

}  // namespace dos::detail
