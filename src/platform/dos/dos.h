#pragma once
// The DOS file services the program uses, over the host file system.
//
// Paths are Shift JIS DOS paths ("C:\DOS\README.TXT", "SUB\X", "..", "\"),
// at most 80 characters. Every call returns 0 on success or a DOS error code
// (dos::Error); nothing throws. Calls that return a handle or a pointer keep
// their error for dos::lastError().
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace dos {

enum Error : int {
    Ok = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    InvalidDrive = 15,
    CurrentDirectory = 16,
    NotSameDevice = 17,
    NoMoreFiles = 18,
    NotReady = 21,
    WriteFault = 29,
    ReadFault = 30,
    DiskFull = 39,
    FileExists = 80,
};

enum Attribute : unsigned {
    ReadOnly = 0x01,
    Hidden = 0x02,
    System = 0x04,
    Volume = 0x08,
    Directory = 0x10,
    Archive = 0x20,
};
// Attribute masks of a search or a walk: every entry but the volume label,
// and files alone.
constexpr unsigned AllEntries = ReadOnly | Hidden | System | Directory | Archive;  // 0x37
constexpr unsigned AllFiles = ReadOnly | Hidden | System | Archive;               // 0x27

constexpr int MaxPath = 80;                  // characters of a DOS path
constexpr int PathBufferSize = MaxPath + 1;  // a DOS path and its NUL
constexpr int Drives = 26;   // LASTDRIVE=Z

// The find record: DOS's 44 bytes with the size widened to 64 bits, since
// host files pass 4 GiB. `reserved` is the search state; the caller keeps
// the record between findfirst and findnext, as with DOS.
#pragma pack(push, 1)
struct find_t {
    char reserved[21];
    std::uint8_t attrib;
    std::uint16_t wr_time;
    std::uint16_t wr_date;
    std::uint64_t size;
    char name[13];
    char pad;
};
#pragma pack(pop)
static_assert(sizeof(find_t) == 48, "the find record is 48 bytes");

// Held by a command while it works through many entries: a directory
// whose host path was checked once in the command is then reached through
// the descriptor the layer keeps open for it, without checking the path
// again for every entry. A directory swapped under the running command is
// not followed: its calls stay in the directory that was checked. The
// statuses of a large directory's entries are read on helper threads a
// stretch ahead of the search going through them, each serving only within
// a few hundredths of a second of its reading. Scopes nest; the outermost
// one makes the command.
class CommandScope {
public:
    CommandScope();
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
};

// find-first/find-next with DOS attribute rules: entries without hidden,
// system or directory bits are always returned, the others only when the mask
// asks for them; "." and ".." first in every directory but a root.
int findfirst(const char* pattern, unsigned attrmask, find_t* record);
int findnext(find_t* record);
// Ends the record's search before its last entry: its directory is given
// back now. A search already ended (or never begun) is left alone. DOS has
// no such call; dos::Search makes it for its record.
void findclose(find_t* record);

// Drives are numbered 1 = A: ... 26 = Z:.
int getdrive(unsigned* drive);
int setdrive(unsigned drive, unsigned* logicalDrives);  // always reports 26 drives
bool driveReady(unsigned drive);
struct diskfree_t {
    unsigned total_clusters;
    unsigned avail_clusters;
    unsigned sectors_per_cluster;
    unsigned bytes_per_sector;
};
int getdiskfree(unsigned drive, diskfree_t* info);  // 0 = current drive; NotReady when not ready

// Current directory. chdir changes the current directory of the drive the
// path names (or of the current drive) without changing the current drive.
int chdir(const char* path);
// "C:\DOS" form, at most 80 characters; size counts the NUL.
int getcwd(char* buffer, int size);
// Current directory of one drive (0 = current) without drive and leading
// backslash ("DOS", "" for the root), as DOS function 47h gives it.
int getcurdir(unsigned drive, char* buffer, int size);

// The DOS path under which an existing host entry is seen (a host path from
// outside the program: the command line). PathNotFound when it does not
// exist, no drive holds it or its DOS path would pass 80 characters.
int fromHostPath(const char* hostPath, std::string& dosPath);

int mkdir(const char* path);   // AccessDenied when the name exists
int rmdir(const char* path);   // AccessDenied when not empty; CurrentDirectory for a current one
int unlink(const char* path);  // AccessDenied for a read-only file or a directory
int rename(const char* from, const char* to);  // same drive only (NotSameDevice)

int getfileattr(const char* path, unsigned* attr);
int setfileattr(const char* path, unsigned attr);

// access(path, mode): mode 0 exists, 2 writable (not read-only), 4 readable, 6 both.
int access(const char* path, int mode);

// DOS date and time words (clamped to 1980-01-01 ... 2107-12-31).
std::uint16_t dosDate(int year, int month, int day);
std::uint16_t dosTime(int hour, int minute, int second);
// Host time (local time) to the DOS words, clamped to the DOS range, and back.
void dosDateTime(std::time_t t, std::uint16_t* date, std::uint16_t* time);
std::time_t fromDosDateTime(std::uint16_t date, std::uint16_t time);

// Windows KERNEL file handles. A handle is >= 0; HFILE_ERROR (-1) on failure.
using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;
enum OpenMode { OF_READ = 0, OF_WRITE = 1, OF_READWRITE = 2 };
HFILE _lopen(const char* path, int mode);
// Creates or truncates; attribute holds DOS attribute bits (read-only 1,
// hidden 2, system 4), the new file also carries archive. A name that is an
// alias the layer handed out creates the long name it stood for.
HFILE _lcreat(const char* path, int attribute);
// Returns the count moved, or 0xFFFF... (-1 as unsigned) on failure.
unsigned _lread(HFILE file, void* buffer, unsigned count);
unsigned _lwrite(HFILE file, const void* buffer, unsigned count);
long _llseek(HFILE file, long offset, int origin);
// The file's length now, its position unmoved; -1 on failure. A file read
// to the length it had at its open, where the host cut the read short, is
// that long: the host is not asked again.
long filelength(HFILE file);
HFILE _lclose(HFILE file);
int getftime(HFILE file, std::uint16_t* date, std::uint16_t* time);
int setftime(HFILE file, std::uint16_t date, std::uint16_t time);

// Files that appear whole or not at all. A pending file is written like one
// from _lcreat, but under no name in the target's directory; commitFile puts
// it in place under the path's name (the host name _lcreat would give it,
// long names tunnelled) and closes the handle. A file that is there then is
// replaced only if it is the one that was there at the creation and is not
// read-only (AccessDenied otherwise: another program took the name, or the
// caller did not clear the bit). Closed without commitFile, or left behind by
// a process that died, a pending file leaves nothing.
HFILE _lcreatPending(const char* path, int attribute);
// A pending file where nothing is: FileExists when the path names an entry
// (a directory too), so that one call both checks the name and creates.
// A `small` one (written whole by a single write) is made under its name at
// once, which the host does faster than a file without a name: closed
// without commitFile, or failing its commit, it is removed again; only a
// process killed in its one write may leave it there short.
HFILE _lcreatNewPending(const char* path, int attribute, bool small);
int commitFile(HFILE file);  // closes the handle whatever the result

// stdio over DOS paths. Text mode ("r", "w", "a" without "b") writes LF as
// CR LF and reads CR LF back as LF. The result is an ordinary FILE*.
std::FILE* fopen(const char* path, const char* mode);
// A pending file as a stream ("w" or "wb"); fcommit flushes it, puts it in
// place as commitFile does and closes it; fclose alone discards it.
std::FILE* fopenPending(const char* path, const char* mode);
int fcommit(std::FILE* file);

int lastError();

// True when the DOS path names a host symbolic link. Links are listed and
// entered as what they point to; a walk that deletes must not go through one.
bool isLink(const char* path);

// A directory as a walk meets it: its host identity (device and inode, the
// same however the directory is reached: an alias, another drive, a link)
// and whether it belongs to one of the kernel's pseudo file systems (/proc,
// /sys and the like), whose entries are no files and whose links lead back
// into the whole system. False when the path names no directory.
struct DirectoryIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool pseudo = false;
};
bool identifyDirectory(const char* path, DirectoryIdentity& out);

// True when `path` names the same host entry as `directory` or an entry
// below it, however each is reached (aliases, other drives, links, hard
// links of a file). A copy or move checks it so that it never writes over
// its own source or into its own subtree. False when either cannot be found.
bool isWithin(const char* path, const char* directory);

// What the host knows of the entry behind a DOS path (an alias included),
// for showing it in full beside its 8.3 name. A link is described by what it
// points to, with its target; a dangling one by itself.
struct HostEntry {
    std::string name;        // host name, as the host spells it (UTF-8); "/" for a drive's root
    std::string linkTarget;  // a symbolic link's target as stored; empty for anything else
    bool directory = false;
    unsigned long long size = 0;  // bytes, 0 for a directory
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // modified, local time
    std::string permissions; // as a long host listing shows them ("-rw-r--r--")
    std::string owner;       // the owner's user name, or the number when it has none
};
int hostEntry(const char* dosPath, HostEntry* entry);

// ---- For the rest of the platform layer (never called by program code) ----

// The host path that a DOS path names. For a path whose last component does
// not exist yet, the host name it would be created under (name tunnelling).
int hostPath(const char* dosPath, std::string& out);
// The DOS name (8.3, Shift JIS, upper case) under which a host entry of the
// host directory is seen; empty when it has none.
std::string dosName(const std::string& hostDirectory, const std::string& hostName);

// Reads the names of a host directory now, as its next listing would: that
// listing then finds them read, unless the directory changed meanwhile.
void readNames(const std::string& hostDirectory);

// RUKAN_HOME: the installation's home (drive_c, dosdevices). Created on
// first use; reset() forgets all state (drives, current directories, aliases,
// open searches and handles) and reads RUKAN_HOME again.
std::string homeDirectory();
std::string windowsDirectory();  // host path of C:\WINDOWS
void reset();

// A watcher saw the host directory change: its table is read again at its
// next use, whatever its stamp says (a file system whose stamps are coarse
// or cached would not show the change).
void noteHostChange(const std::string& hostDirectory);

}  // namespace dos
