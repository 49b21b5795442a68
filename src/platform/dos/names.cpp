// The 8.3 name view: which host names are shown as they are, and the aliases
// of the others.
#include "platform/dos/dos_internal.h"
#include "platform/text/sjis.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace dos::detail {

std::uint64_t hashBytes(std::string_view s, std::uint64_t seed) {
    // Eight bytes a step: names are hashed several times each while a large
    // directory is first read, and a byte at a time showed in its profile.
    constexpr std::uint64_t K = 0xbf58476d1ce4e5b9ull;
    std::uint64_t h = (seed ^ 0x9e3779b97f4a7c15ull) + s.size() * K;
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * K;
        h ^= h >> 31;
    }
    if (n) {
        // The last bytes by whole loads that may overlap bytes already
        // taken (the length is in the seed): bytes copied one by one to be
        // read as a word stall the load.
        std::uint64_t w;
        if (s.size() >= 8) {
            std::memcpy(&w, s.data() + s.size() - 8, 8);
        } else if (n >= 4) {
            std::uint32_t a, b;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + n - 4, 4);
            w = a | static_cast<std::uint64_t>(b) << 32;
        } else {
            w = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8
                | static_cast<unsigned char>(p[n - 1]) << 16;
        }
        h = (h ^ w) * K;
        h ^= h >> 31;
    }
    // The tables index by the low bits: every byte must reach them.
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

DosName plainDosName(std::string_view hostName) {
    DosName n{};
    if (hostName.empty() || hostName.size() > 12 * 3) return n;
    if (sjis::isAscii(hostName)) {
        if (hostName.size() > 12) return n;
        for (std::size_t i = 0; i < hostName.size(); ++i) {
            const char c = hostName[i];
            n[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
        }
    } else {
        if (!sjis::isValidUtf8(hostName)) return n;
        bool exact = false;
        std::string name = sjis::fromUtf8(hostName, &exact);
        if (!exact || name.size() > 12) return n;
        // A name whose Shift JIS form does not convert back to the same host
        // name would be created under another name: it needs an alias.
        bool back = false;
        if (sjis::toUtf8(name, &back) != hostName || !back) return n;
        sjis::upperAscii(name);
        n = makeDosName(name);
    }
    if (!validDosName(view(n))) return DosName{};
    return n;
}

// ---- the table --------------------------------------------------------------

namespace {

std::uint64_t keyHash(std::string_view s) { return hashBytes(s); }

// Runs step(k, made) for k = 0 .. n-1 in order, where made = make(k) was
// made two PipelineDepth steps earlier and given to near(made) one
// PipelineDepth step earlier. make computes what step k needs from what the
// steps in between leave alone (a name, its hash) and prefetches the index
// slots step k will probe; near prefetches what those slots point to. On a
// first read of a large directory the indexes are far larger than the
// caches, and every entry would otherwise wait for memory at each probe.
constexpr std::size_t PipelineDepth = 16;

template <class Made, class Make, class Near, class Step>
void pipelined(std::size_t n, Make make, Near near, Step step) {
    constexpr std::size_t D = PipelineDepth;
    Made ring[2 * D];
    for (std::size_t k = 0; k < n && k < 2 * D; ++k) ring[k] = make(k);
    for (std::size_t k = 0; k < n && k < D; ++k) near(ring[k]);
    for (std::size_t k = 0; k < n; ++k) {
        if (k + D < n) near(ring[(k + D) % (2 * D)]);
        const Made made = ring[k % (2 * D)];
        if (k + 2 * D < n) ring[k % (2 * D)] = make(k + 2 * D);
        step(k, made);
    }
}

// The slot a hash starts its probe at, in an index that is not empty. (A
// test for an empty one makes the compiler drop the prefetch.)
template <class T>
void prefetch(const std::vector<T>& index, std::uint64_t hash) {
    __builtin_prefetch(index.data() + (hash & (index.size() - 1)));
}

}  // namespace

// The entries the probe of byDos_ for this hash compares with first (most
// probes end within two slots).
void DirTable::prefetchDosProbe(std::uint64_t hash) const {
    const std::size_t mask = byDos_.size() - 1;
    const std::uint32_t first = byDos_[hash & mask], second = byDos_[(hash + 1) & mask];
    if (first) __builtin_prefetch(&entries[first - 1]);
    if (first && second) __builtin_prefetch(&entries[second - 1]);
}

std::size_t DirTable::dosSlot(std::string_view dosName, std::uint64_t hash) const {
    const std::size_t mask = byDos_.size() - 1;
    std::size_t p = hash & mask;
    while (byDos_[p] && view(entries[byDos_[p] - 1].dos) != dosName) p = (p + 1) & mask;
    return p;
}

long DirTable::findDos(std::string_view dosName) const {
    if (byDos_.empty()) return -1;
    const std::uint32_t v = byDos_[dosSlot(dosName, keyHash(dosName))];
    return v ? static_cast<long>(v - 1) : -1;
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
    if (byDos_.empty()) growDos();
    const std::string_view key = view(entries[i].dos);
    const std::uint64_t hash = keyHash(key);
    placeDos(i, hash, dosSlot(key, hash));
}

// insertDos for a slot just probed (dosSlot) by the entry's name and hash.
void DirTable::placeDos(std::uint32_t i, std::uint64_t hash, std::size_t slot) {
    if (!byDos_[slot]) {
        if ((dosCount_ + 1) * 2 > byDos_.size()) {
            growDos();
            slot = dosSlot(view(entries[i].dos), hash);
        }
        ++dosCount_;
    }
    byDos_[slot] = i + 1;
}

void DirTable::insertHost(std::uint32_t i, std::uint64_t hash) {
    if ((hostCount_ + 1) * 2 > byHost_.size()) growHost();
    std::size_t mask = byHost_.size() - 1;
    std::size_t p = hash & mask;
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
    insertHost(i, keyHash(name));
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
    PreferredAliases() { clear(); }
    const DosName* find(std::uint64_t key) const {
        key |= 1;  // 0 marks a free slot
        std::size_t mask = slots_.size() - 1;
        for (std::size_t p = key & mask;; p = (p + 1) & mask) {
            if (slots_[p].key == key) return &slots_[p].dos;
            if (!slots_[p].key) return nullptr;
        }
    }
    void prefetch(std::uint64_t key) const { detail::prefetch(slots_, key | 1); }
    void insert(std::uint64_t key, const DosName& dos) {
        if ((count_ + 1) * 2 > slots_.size()) grow(slots_.size() * 2);
        key |= 1;
        std::size_t mask = slots_.size() - 1;
        std::size_t p = key & mask;
        while (slots_[p].key && slots_[p].key != key) p = (p + 1) & mask;
        if (!slots_[p].key) ++count_;
        slots_[p] = {key, dos};
    }
    // Room for `more` names at once, instead of doubling again and again
    // while a large directory is named.
    void reserve(std::size_t more) {
        std::size_t size = slots_.size();
        while ((count_ + more) * 2 > size) size *= 2;
        if (size != slots_.size()) grow(size);
    }
    void clear() {
        std::vector<Slot>(256, Slot{0, {}}).swap(slots_);
        count_ = 0;
    }

private:
    struct Slot {
        std::uint64_t key;
        DosName dos;
    };
    std::vector<Slot> slots_;
    std::size_t count_ = 0;

    void grow(std::size_t size) {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(size, Slot{0, {}});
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

}  // namespace

// Basis (at most 6 bytes) and extension (at most 3) of an alias: Shift JIS,
// upper case, spaces and extra dots dropped, characters DOS refuses
// replaced by "_".
struct AliasParts {
    char base[6], ext[3];
    std::uint8_t bLen, eLen;
    std::uint64_t key;  // of "BASIS.EXT": the names it numbers share a count
};

// A long name about to be numbered: the hash of the long name, its alias
// parts, and the number it is expected to get, with that alias's hash.
struct Numbered {
    std::uint64_t longKey;
    AliasParts parts;
    std::uint32_t guess;
    std::uint64_t guessHash;
};

namespace {

AliasParts aliasParts(std::string_view hostName) {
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
    auto clean = [](std::string_view s, std::size_t limit, char* out, std::uint8_t& len) {
        len = 0;
        for (std::size_t i = 0; i < s.size() && len < limit;) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            std::size_t n = sjis::charLength(s, i);
            if (n == 2) {
                if (!trailByte(static_cast<unsigned char>(s[i + 1]))) {
                    out[len++] = '_';
                } else {
                    if (len + 2u > limit) break;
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
    AliasParts parts;
    clean(b, 6, parts.base, parts.bLen);
    clean(e, 3, parts.ext, parts.eLen);
    if (parts.bLen == 0) parts.base[parts.bLen++] = '_';
    char key[10];
    std::memcpy(key, parts.base, parts.bLen);
    key[parts.bLen] = '.';
    std::memcpy(key + parts.bLen + 1, parts.ext, parts.eLen);
    parts.key = hashBytes({key, parts.bLen + 1u + parts.eLen});
    return parts;
}

// The alias of these parts with this number, written to `alias`; its
// length, or 0 when the number does not fit (the basis is exhausted).
std::size_t numberedAlias(const AliasParts& parts, std::uint32_t number, char alias[12]) {
    char digits[12];
    std::size_t dLen = 0;
    for (std::uint32_t v = number; v; v /= 10) digits[dLen++] = static_cast<char>('0' + v % 10);
    if (dLen > 6) return 0;
    std::string_view kept = cut({parts.base, parts.bLen}, 7 - dLen);
    std::size_t len = kept.size();
    std::memcpy(alias, kept.data(), len);
    alias[len++] = '~';
    while (dLen) alias[len++] = digits[--dLen];
    if (parts.eLen) {
        alias[len++] = '.';
        std::memcpy(alias + len, parts.ext, parts.eLen);
        len += parts.eLen;
    }
    return len;
}

}  // namespace

void resetNames() { preferredAliases().clear(); }

// Names entry idx by an alias: its long name's preferred one when that is
// free here, else the first free number of its basis.
void DirTable::giveAlias(std::uint32_t idx, const Numbered& m) {
    Entry& e = entries[idx];
    e.flags |= IsAlias;
    auto& preferred = preferredAliases();
    const DosName* pref = preferred.find(m.longKey);
    if (pref && takeDos(idx, *pref, keyHash(view(*pref)))) return;
    std::uint32_t& next = nextNumber_[m.parts.key];
    for (next = std::max(next, 1u);; ++next) {
        char alias[12];
        const std::size_t len = numberedAlias(m.parts, next, alias);
        if (!len) break;
        const std::string_view name(alias, len);
        if (takeDos(idx, makeDosName(name), next == m.guess ? m.guessHash : keyHash(name))) {
            ++next;
            if (!pref) preferred.insert(m.longKey, e.dos);
            return;
        }
    }
    e.dos = DosName{};
}

// The number the next alias of this basis tries first.
std::uint32_t DirTable::nextNumber(std::uint64_t basisKey) const {
    auto it = nextNumber_.find(basisKey);
    return it == nextNumber_.end() ? 1 : std::max(it->second, 1u);
}

// Gives entry idx the DOS name `name` (of this hash) when no entry holds it;
// false when one does.
bool DirTable::takeDos(std::uint32_t idx, const DosName& name, std::uint64_t hash) {
    const std::size_t slot = dosSlot(view(name), hash);
    if (byDos_[slot]) return false;
    entries[idx].dos = name;
    placeDos(idx, hash, slot);
    return true;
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

bool DirTable::rescan(int dirfd, const std::function<void(const DirTable&)>& namesRead) {
    std::vector<std::uint32_t> newOrder;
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
        pipelined<std::uint64_t>(
            entries.size(),
            [&](std::size_t i) {
                const std::uint64_t hash = keyHash(hostName(static_cast<std::uint32_t>(i)));
                prefetch(byHost_, hash);
                return hash;
            },
            [](std::uint64_t) {},
            [&](std::size_t i, std::uint64_t hash) {
                insertHost(static_cast<std::uint32_t>(i), hash);
                newOrder[i] = static_cast<std::uint32_t>(i);
            });
        // Whoever goes through the entries next may begin while they get
        // their DOS names.
        order = std::make_shared<const std::vector<std::uint32_t>>(std::move(newOrder));
        if (namesRead) namesRead(*this);
        assignNames(order->data(), order->size());
    } else {
        std::vector<std::uint32_t> pending;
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
        assignNames(pending.data(), pending.size());
        order = std::make_shared<const std::vector<std::uint32_t>>(std::move(newOrder));
    }
    return true;
}

void DirTable::assignNames(const std::uint32_t* pending, std::size_t n) {
    if (byDos_.empty()) growDos();
    // Plain names first, in directory order: a host entry whose own name is a
    // valid 8.3 name keeps it against any alias; the first of two names that
    // differ only in case keeps it against the other.
    struct Plain {
        DosName name;
        std::uint64_t hash;
    };
    std::vector<std::uint32_t> needAlias;
    pipelined<Plain>(
        n,
        [&](std::size_t k) {
            Plain p{plainDosName(hostName(pending[k])), 0};
            if (p.name[0]) {
                p.hash = keyHash(view(p.name));
                prefetch(byDos_, p.hash);
            }
            return p;
        },
        [&](const Plain& p) {
            if (p.name[0]) prefetchDosProbe(p.hash);
        },
        [&](std::size_t k, const Plain& p) {
            const std::uint32_t idx = pending[k];
            if (!p.name[0]) {
                needAlias.push_back(idx);
                return;
            }
            const std::size_t slot = dosSlot(view(p.name), p.hash);
            const std::uint32_t owner = byDos_[slot];
            if (owner && (entries[owner - 1].flags & (Present | IsAlias))) {
                needAlias.push_back(idx);
                return;
            }
            entries[idx].dos = p.name;
            entries[idx].flags &= static_cast<std::uint8_t>(~IsAlias);
            placeDos(idx, p.hash, slot);
        });
    // Long names that already have an alias elsewhere claim it before new
    // long names are numbered, so a name is seen the same in every directory.
    auto& preferred = preferredAliases();
    const auto longKey = [&](const std::vector<std::uint32_t>& of, std::size_t k) {
        const std::uint64_t key = hashBytes(hostName(of[k]), LongSeed);
        preferred.prefetch(key);
        return key;
    };
    std::vector<std::uint32_t> numbered;
    pipelined<std::uint64_t>(
        needAlias.size(), [&](std::size_t k) { return longKey(needAlias, k); }, [](std::uint64_t) {},
        [&](std::size_t k, std::uint64_t key) {
            const std::uint32_t idx = needAlias[k];
            const DosName* pref = preferred.find(key);
            if (pref && takeDos(idx, *pref, keyHash(view(*pref)))) {
                entries[idx].flags |= IsAlias;
                return;
            }
            numbered.push_back(idx);
        });
    needAlias = std::vector<std::uint32_t>();
    preferred.reserve(numbered.size());
    // Each alias is probed for before it is made: its number is guessed as
    // the next of its basis after those of the entries made but not yet
    // named (the 2 * PipelineDepth before it).
    constexpr std::size_t Unnamed = 2 * PipelineDepth;
    std::uint64_t basisOf[Unnamed];
    pipelined<Numbered>(
        numbered.size(),
        [&](std::size_t k) {
            Numbered m{longKey(numbered, k), aliasParts(hostName(numbered[k])), 0, 0};
            m.guess = nextNumber(m.parts.key);
            for (std::size_t j = k > Unnamed ? k - Unnamed : 0; j < k; ++j)
                m.guess += basisOf[j % Unnamed] == m.parts.key;
            basisOf[k % Unnamed] = m.parts.key;
            char alias[12];
            const std::size_t len = numberedAlias(m.parts, m.guess, alias);
            m.guessHash = keyHash({alias, len});
            prefetch(byDos_, m.guessHash);
            return m;
        },
        [&](const Numbered& m) { prefetchDosProbe(m.guessHash); },
        [&](std::size_t k, const Numbered& m) { giveAlias(numbered[k], m); });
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
        insertHost(i, keyHash(hostName(i)));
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
