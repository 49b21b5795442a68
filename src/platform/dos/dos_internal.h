#pragma once
// Internal state of the DOS layer, shared by its source files only.
#include "platform/dos/dos.h"
#include "platform/dos/faults.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dos::detail {

// ---- names ----------------------------------------------------------------

// A DOS name as stored in the tables: up to 12 bytes ("NAME.EXT"), NUL padded.
using DosName = std::array<char, 12>;

inline std::string_view view(const DosName& n) {
    std::size_t len = 0;
    while (len < n.size() && n[len]) ++len;
    return {n.data(), len};
}
DosName makeDosName(std::string_view s);  // s must be at most 12 bytes

// Checks a DOS name (Shift JIS) for 8.3 form and characters DOS accepts.
// The name must already be upper case for the result to be usable as a key.
bool validDosName(std::string_view name);
// Same, but "*" and "?" are allowed (a search pattern component).
bool validDosPattern(std::string_view name);
// The 8.3 name a host name is shown under when it needs no alias; empty when
// it needs one (too long, not representable, several dots, ...).
DosName plainDosName(std::string_view hostName);

// ---- directory tables -------------------------------------------------------

// Calls f(name, d_type) for every entry of a directory opened just before
// (its position at the start) but "." and "..", in host order. The
// descriptor stays open and usable.
template <class F>
bool forEachHostEntry(int dirfd, F f) {
    // Read straight from the descriptor: a DIR stream over a copy of it
    // would cost six more calls per directory (dup, fstat, two fcntl, lseek,
    // close), which a walk over many small directories feels.
    alignas(struct dirent64) char buffer[32768];
    for (;;) {
        const ssize_t n = ::getdents64(dirfd, buffer, sizeof buffer);
        if (n <= 0) return true;  // the end, or an error: what was read stands
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += e->d_reclen;
            const char* name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            f(std::string_view(name), static_cast<std::uint8_t>(e->d_type));
        }
    }
}

struct Numbered;

enum EntryFlags : std::uint8_t { Present = 1, IsAlias = 2, Handed = 4 };

struct Entry {
    std::uint32_t nameOff;  // host name in the arena
    std::uint16_t nameLen;
    std::uint8_t type;      // d_type of the last scan (DT_UNKNOWN allowed)
    std::uint8_t flags;
    DosName dos;
};
static_assert(sizeof(Entry) == 20, "entries stay compact");

class ReadAhead;

// The 8.3 view of one host directory. Entries are never removed while the run
// lasts: an entry that vanished keeps its DOS name so that an alias is never
// given to another host entry.
class DirTable {
public:
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime {}, ctime {};
    bool verified = false;  // the stamp proves the last scan complete
    bool absorbed = false;  // the stamp was moved on by the layer's own change
    bool aliasesHanded = false;
    bool cached = false;    // counted among the cache's full tables
    std::string arena;
    std::vector<Entry> entries;
    // Present entries in host directory order; a running search holds its own
    // reference, so a rescan never disturbs it.
    std::shared_ptr<const std::vector<std::uint32_t>> order;
    // The statuses of the entries in `order`, read ahead since a command's
    // search read the names, for that search to take over.
    std::shared_ptr<ReadAhead> ahead;

    std::string_view hostName(std::uint32_t i) const {
        return {arena.data() + entries[i].nameOff, entries[i].nameLen};
    }
    // Index of the entry with this DOS name (upper case), or -1.
    long findDos(std::string_view dosName) const;
    long findHost(std::string_view hostName) const;

    // Reads the directory again (dirfd is consumed by nothing; it stays open).
    // `namesRead`, on a first reading, is called once the names are read and
    // the order is set, before the names are given their DOS names.
    bool rescan(int dirfd, const std::function<void(const DirTable&)>& namesRead = nullptr);
    // Adds (or revives) an entry for a host name under a given DOS name.
    std::uint32_t addEntry(std::string_view hostName, std::string_view dosName, bool alias,
                           std::uint8_t type);
    void rename(std::uint32_t index, std::string_view newDosName);
    // Keeps only the aliases (all the table must remember for the run) and,
    // with keepPresent, the present entries; without them the next use reads
    // the directory again. Entries are renumbered: no search may hold the table.
    void compact(bool keepPresent = false);
    std::size_t vanished = 0;  // entries that went and hold no alias
    std::size_t memoryUsed() const;

private:
    std::vector<std::uint32_t> byDos_, byHost_;  // open addressing, index + 1
    std::size_t dosCount_ = 0, hostCount_ = 0;
    std::unordered_map<std::uint64_t, std::uint32_t> nextNumber_;  // per alias basis

    // The slot of byDos_ holding dosName (of this hash), or the free slot
    // where it would go.
    std::size_t dosSlot(std::string_view dosName, std::uint64_t hash) const;
    void insertDos(std::uint32_t i);
    void placeDos(std::uint32_t i, std::uint64_t hash, std::size_t slot);
    bool takeDos(std::uint32_t i, const DosName& name, std::uint64_t hash);
    void prefetchDosProbe(std::uint64_t hash) const;
    void insertHost(std::uint32_t i, std::uint64_t hash);
    void growDos();
    void growHost();
    std::uint32_t appendEntry(std::string_view hostName, std::uint8_t type);
    // The entry alone, without its place in the host-name index.
    std::uint32_t pushEntry(std::string_view hostName, std::uint8_t type);
    void giveAlias(std::uint32_t i, const Numbered& n);
    std::uint32_t nextNumber(std::uint64_t basisKey) const;
    void assignNames(const std::uint32_t* pending, std::size_t n);
};

struct Resolved;
struct DirHandle;

// The table of a host directory, validated against the directory's stamp
// (rescanned when it changed). Null when the directory cannot be read.
// dirfd, when not null, receives an open descriptor of the directory.
// `listing` asks for a table that certainly shows every present entry.
// `known`, when not null, is the directory's status just taken (saving a
// stat); `status`, when not null, receives the status the table was checked
// against. With `stale` not null, a table whose directory changed is
// returned as it is, and *stale says so: its present entries still name
// their host entries (a DOS name is never given to another entry), which
// the caller checks on the host; only a miss needs the directory read again.
// `at`, when not null, opens the directory by its parent's descriptor
// and its name instead of by hostDir. With `readAhead`, a first reading of
// the directory sets the table's `ahead` reading the statuses of its entries
// while they get their DOS names.
std::shared_ptr<DirTable> tableFor(const std::string& hostDir, int* dirfd = nullptr,
                                   bool listing = false, const struct stat* known = nullptr,
                                   struct stat* status = nullptr, bool* stale = nullptr,
                                   const Resolved* at = nullptr, bool readAhead = false);
// The table of a directory the running command holds (`dir`, `st` its
// status at the check), as it stands: its stamp is not taken again, the
// command's own changes keep it. Read through the descriptor when there is
// none yet, or, with `listing`, when it cannot prove itself complete.
std::shared_ptr<DirTable> heldTable(const DirHandle& dir, const struct stat& st, bool listing);
// After the layer changed the directory of r's last component itself (its
// table already updated), takes the directory's new stamp so that lookups
// need no rescan.
void absorbChange(const Resolved& r);
// Someone else changed the directory: its table is read again at its next use.
void noteChangeOf(const std::string& hostDir);

// ---- running commands ----------------------------------------------------------

// The running command (a number given to each outermost dos::CommandScope),
// 0 when none runs.
std::uint64_t runningCommand();
// A call learnt an entry of table `t`: its own status (lstat) and, unless
// -1, its attributes. While a command runs, the call that comes next (its
// resolution calls claimFound; a search's first entry) may take them for
// that entry from foundStatus instead of asking the host again.
void noteFound(const DirTable& t, std::uint32_t index, const struct stat& own, int attributes = -1);
void claimFound();
void releaseFound();  // the call that claimed it is done
bool foundStatus(const DirTable& t, std::uint32_t index, struct stat& own, int* attributes = nullptr);

// ---- resolution ---------------------------------------------------------------

// An open descriptor of a host directory (O_PATH), closed with its last holder.
struct DirHandle {
    int fd;
    explicit DirHandle(int f) : fd(f) {}
    ~DirHandle() { ::close(fd); }
    DirHandle(const DirHandle&) = delete;
    DirHandle& operator=(const DirHandle&) = delete;
};

struct Resolved {
    unsigned drive = 0;                 // 1..26
    std::vector<std::string> parts;     // DOS components, upper case
    std::string dosPath;                // "C:\DIR\NAME"
    std::string hostDir;                // host directory holding the last component
    std::string hostPath;               // host path of the whole path
    std::shared_ptr<DirTable> table;    // table of hostDir (null for a root)
    long index = -1;                    // entry of the last component, -1 when missing
    bool exists = false;
    // lstat of the last component, taken by the resolution when it exists
    // (not for a drive's root); callers reuse it instead of asking again.
    bool statted = false;
    struct stat st {};
    // For a pattern: the status of the searched directory's parent, when the
    // resolution took it and the directory is a plain subdirectory of it
    // (its ".." then is that parent).
    bool parentStatted = false;
    struct stat parent {};
    // For a pattern: the searched directory itself, open, and its status
    // just taken, when the resolution remembers it (null otherwise), so that
    // a search by one name neither opens nor stats the directory again.
    std::shared_ptr<const DirHandle> searched;
    struct stat searchedStatus {};
    // The directory holding the last component, open, when the resolution
    // had it: calls on the last component then go by it and the host name
    // (`leaf`), saving the host a walk of the whole path. For a pattern,
    // the searched directory's parent and the searched directory's name.
    std::shared_ptr<const DirHandle> dirHandle;
    std::string leaf;
    // The directory holding the last component is one the running command
    // checked before: reached by its descriptor, its path not checked again.
    bool held = false;
    int atDir() const { return dirHandle ? dirHandle->fd : AT_FDCWD; }
    const char* atName() const { return dirHandle ? leaf.c_str() : hostPath.c_str(); }
    std::string lastName() const { return parts.empty() ? std::string() : parts.back(); }
};

enum class Want { Existing, Parent, Create, Pattern };
// Resolves a DOS path. With Want::Existing the whole path must exist;
// with Want::Parent only the directory must exist (the last component may be
// missing, and is then a valid 8.3 name); Want::Create is Want::Parent for a
// caller that creates the entry with a call refusing an existing host entry;
// with Want::Pattern the last component is a search pattern and hostPath
// names its directory.
// `mayHold`: the caller reaches the last component only through
// r.dirHandle (atDir/atName), so that a directory the running command holds
// may serve without a check of its path.
int resolve(const char* path, Want want, Resolved& out, bool mayHold = false);
// The host path of a resolved path as others see it, from the drive's real
// root instead of its link.
std::string exportedHostPath(const Resolved& r);
// The followed status of a resolved existing entry: the resolution's own
// lstat unless the entry is a link. False when it cannot be had.
bool followedStatus(const Resolved& r, struct stat& st);
// The layer removed or renamed a directory: the remembered resolutions of
// directory paths are dropped.
void forgetDirectories();

// Splits and normalises a DOS path against the drive's current directory.
int parsePath(const char* path, unsigned& drive, std::vector<std::string>& parts,
              bool lastIsPattern);
std::string dosPathOf(unsigned drive, const std::vector<std::string>& parts);

// ---- drives -------------------------------------------------------------------

void ensureInit();
// Host path of the drive's root, empty when the drive is not ready.
std::string driveRoot(unsigned drive);
// The drive's link in RUKAN_HOME/dosdevices. Resolved host paths begin with
// it, so that the host follows the link in every call: a link pointed
// elsewhere is seen at once without reading it again.
std::string driveLink(unsigned drive);
bool driveExists(unsigned drive);  // a link exists for the letter (maybe dangling)
std::vector<std::string>& currentDir(unsigned drive);
unsigned currentDrive();
void followHostDirectory();

// ---- tunnelling -----------------------------------------------------------------

void noteAlias(const DirTable& t, std::uint32_t index);
// Remembers the spelling of a plain name whose host name differs in case.
void noteSpelling(const DirTable& t, std::uint32_t index);
// A table is about to renumber its entries: its aliases leave the cache.
void forgetTunnelled(const DirTable* t);
// The long host name an alias stood for, when it is one the layer handed out.
bool tunnelledName(std::string_view dosName, std::string& hostName);
// The host name a new entry named `dosName` gets in `r.hostDir` (r from
// resolve(..., Want::Parent) with r.exists false).
// `exclusive`: the caller creates the entry with a call that refuses an
// existing one, so no check of the host name is needed.
std::string newHostName(const Resolved& r, bool exclusive = false);
// Registers a freshly created host entry in the table under its DOS name.
void registerCreated(const Resolved& r, const std::string& hostName);

// ---- attributes ------------------------------------------------------------------

// One read of an entry's stored bits: the length read, or -1 and the errno.
struct StoredRead {
    int length;
    int error;
    char bytes[32];
};
// Reads the stored bits of `leaf` in the open directory `dirfd` (full path
// `hostPath`) without looking at anything else; safe on any thread.
StoredRead readStoredAt(int dirfd, const char* leaf, const char* hostPath);
// attributesAt with the stored bits already read.
unsigned attributesRead(std::string_view leaf, const struct stat& st, const StoredRead& read);

// Attributes of a host entry from its (followed) status and stored bits.
unsigned attributesOfPath(const std::string& hostPath, const struct stat& st);
// The same for an entry of an open directory; hostPath is its full path.
unsigned attributesAt(int dirfd, std::string_view leaf, const std::string& hostPath,
                      const struct stat& st);
bool isHiddenName(std::string_view hostName);
// A symbolic link's own attributes, from its own status (lstat) and its
// target's (null when it dangles). Nothing of the target's bits: reading and
// setting a link's attributes never reaches what it points to.
unsigned attributesOfLink(const std::string& hostPath, const struct stat& link,
                          const struct stat* target);
// The attributes of a resolved existing entry, a link's own for a link.
unsigned attributesOf(const Resolved& r);

// ---- handles -----------------------------------------------------------------------

// Open an existing regular file / create or truncate one under DOS rules.
// Return a registered descriptor, or minus the DOS error.
int openExisting(const char* path, int flags);
int createFile(const char* path, unsigned attr, int flags);
// createFile for a pending file (dos.h): no name until commitPending.
// `onlyNew` refuses a path that names an entry (FileExists); `named` (with
// onlyNew) makes the file under its name at once.
int createPending(const char* path, unsigned attr, bool onlyNew, bool named);
bool isHandle(int fd);
const std::string& handlePath(int fd);
int closeHandle(int fd);
// Count moved, or minus the DOS error (faults applied).
long long readHandle(int fd, void* buffer, std::size_t count);
long long writeHandle(int fd, const void* buffer, std::size_t count);

// ---- pending files ------------------------------------------------------------------

// Where a pending file goes and how it is written meanwhile.
struct PendingFile {
    Resolved target;                          // the path, resolved at the creation
    std::shared_ptr<const DirHandle> dir;     // the directory it goes into
    std::string hostDir, name;                // ... and its host name there
    std::string temporary;                    // its own name meanwhile; "" when it has none
    bool named = false;                       // made under `name` itself, new
    bool replaces = false;                    // a file was there at the creation
    dev_t dev = 0;                            // ... this one
    ino_t ino = 0;
    bool commit = false;                      // put in place when the handle closes
};
// Opens the file that will become `p.name` in `p.dir`: a file without a name
// where the file system has them, else a hidden one, or with `p.named` the
// name itself, exclusively; -1 with errno on failure.
int openPending(PendingFile& p);
void notePending(int fd, PendingFile&& p);
void markCommit(int fd);
// Run by closeHandle while fd is still open: puts the file in place when it
// was marked, else removes what it left. Ok, or the DOS error of the commit.
int finishPending(int fd);
void resetPending();

// ---- errors and faults ---------------------------------------------------------------

int setError(int e);
int fromErrno(int err, int fallback = AccessDenied);
// The faults tests set (fault_injection.cpp), checked by faultFor and allowedWrite.
struct FaultRule {
    std::string suffix;  // of the DOS path, any case
    unsigned ops;
    int error;
};
struct Faults {
    std::vector<FaultRule> rules;
    long long writesLeft = -1;  // -1: no limit
    long long actionAfter = -1;
    std::function<void()> action;
    bool refuseXattrs = false;  // as a file system without extended attributes
};
Faults& faultState();
int faultFor(const std::string& dosPath, unsigned op);
// Bytes a write of `count` may still move; sets *full when the injected
// limit cuts it.
std::size_t allowedWrite(std::size_t count, bool* full);

// ---- state reset hooks ------------------------------------------------------------------

void resetTables();
void resetPaths();
void resetDrives();
void resetNames();
void resetSearches();
void resetHandles();
void resetTunnel();
void resetAttributes();
// Devices found without extended attributes are asked again.
void forgetMissingXattrs();

std::uint64_t hashBytes(std::string_view s, std::uint64_t seed = 0);

}  // namespace dos::detail
