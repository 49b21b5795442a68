// "a" (add files, replacing members of the same name) and "d" (delete
// members). Both write a complete new archive beside the old one and rename
// it over the old one at the end, so a failure at any point (a missing or
// unreadable file, a full disk) leaves the archive exactly as it was.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/lha/archive_file.h"
#include "platform/lha/archive_reader.h"
#include "platform/lha/commands.h"
#include "platform/lha/crc16.h"
#include "platform/lha/encoder.h"
#include "platform/lha/member_names.h"
#include "platform/lha/progress.h"
#include "platform/text/sjis.h"

namespace lha {
namespace {

constexpr std::size_t Chunk = 1 << 18;

// A file or directory to be packed.
struct Input {
    std::string dos;   // its DOS path, empty when it has none that fits
    std::string host;
    std::vector<std::string> path;  // stored components (Shift JIS)
    bool isDirectory = false;
    std::time_t mtime = 0;
    std::uint8_t attribute = 0x20;
};

std::string upperKey(const std::vector<std::string>& path) {
    std::string k;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i) k += '\\';
        k += path[i];
    }
    sjis::upperAscii(k);
    return k;
}

// The stored name of a host entry: its host name in Shift JIS when that
// converts exactly and holds no control characters, else its DOS name.
std::string storedName(const std::string& hostName, const std::string& dosName) {
    bool exact = true;
    std::string s = sjis::fromUtf8(hostName, &exact);
    bool clean = exact && !s.empty();
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) clean = false;
    return clean ? s : dosName;
}

std::string lastDosComponent(const std::string& dosPath) {
    std::size_t slash = sjis::findLast(dosPath, '\\');
    std::string n = slash == std::string::npos ? dosPath : dosPath.substr(slash + 1);
    if (slash == std::string::npos && n.size() >= 2 && n[1] == ':') n = n.substr(2);
    return n;
}

MemberHeader pathHeader(const std::vector<std::string>& path) {
    MemberHeader h;
    h.path = path;
    return h;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

class Adder {
public:
    Adder(const ArchivePath& archive, std::string& report) : archive_(archive), report_(report) {}

    // Collects the entry named by a DOS path (a directory with its contents).
    bool collect(const std::string& dosPath) {
        std::string host;
        struct stat st;
        if (dos::hostPath(dosPath.c_str(), host) != 0 || dos::access(dosPath.c_str(), 0) != 0 ||
            ::stat(host.c_str(), &st) != 0) {
            int e = dos::lastError();
            report_ += displayText(dosPath) + "  " + errorText(e ? e : dos::FileNotFound) + "\n";
            return false;
        }
        std::string slashless = host;
        while (slashless.size() > 1 && slashless.back() == '/') slashless.pop_back();
        std::string hostName = slashless.substr(slashless.rfind('/') + 1);
        std::string dosName = lastDosComponent(dosPath);
        sjis::upperAscii(dosName);
        return collectEntry(dosPath, host, {storedName(hostName, dosName)}, st, 0);
    }

    bool write(const ArchiveContents& old, ByteInput* oldIn) {
        if (!out_.create(archive_.dos)) return fail("cannot create the new archive: " + errorText(out_.error()));
        std::map<std::string, std::size_t> byKey;
        for (std::size_t i = 0; i < inputs_.size(); ++i) byKey[upperKey(inputs_[i].path)] = i;
        std::vector<bool> done(inputs_.size(), false);
        // Members keep their places; a replaced one is written where it was.
        for (const MemberHeader& m : old.members) {
            auto it = byKey.find(upperKey(m.path));
            if (it != byKey.end()) {
                if (!done[it->second] && !pack(inputs_[it->second])) return false;
                done[it->second] = true;
            } else if (!copyRaw(*oldIn, m)) {
                return false;
            }
        }
        for (std::size_t i = 0; i < inputs_.size(); ++i)
            if (!done[i] && byKey[upperKey(inputs_[i].path)] == i && !pack(inputs_[i])) return false;
        std::uint8_t endMark = 0;
        if (!out_.write(&endMark, 1) || !out_.commit())
            return fail("cannot write the archive: " + errorText(out_.error()));
        return true;
    }

    bool copyRaw(ByteInput& in, const MemberHeader& m) {
        std::uint64_t at = m.headerOffset, end = m.dataOffset() + m.packedSize;
        while (at < end) {
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(Chunk, end - at));
            if (in.read(at, buf_.data(), n) != n) return fail("cannot read the archive");
            if (!out_.write(buf_.data(), n)) return fail("cannot write the archive: " + errorText(out_.error()));
            at += n;
        }
        return true;
    }

    std::size_t count() const { return inputs_.size(); }

private:
    bool fail(const std::string& why) {
        report_ += why + "\n";
        return false;
    }

    bool collectEntry(const std::string& dosPath, const std::string& host, std::vector<std::string> path,
                      const struct stat& st, int depth) {
        if (sameFile(host, archive_.host)) return true;  // never the archive into itself
        Input in;
        in.dos = static_cast<int>(dosPath.size()) <= dos::MaxPath ? dosPath : std::string();
        in.host = host;
        in.path = path;
        const int claimed = claim(in, dosPath);
        if (claimed == 0) return true;
        if (claimed < 0) return fail(displayText(dosPath) + "  another file of this command has its name");
        in.mtime = st.st_mtime;
        unsigned attr = S_ISDIR(st.st_mode) ? dos::Directory : dos::Archive;
        if (!in.dos.empty()) dos::getfileattr(in.dos.c_str(), &attr);
        in.attribute = static_cast<std::uint8_t>(attr);
        if (S_ISREG(st.st_mode)) {
            if (static_cast<std::uint64_t>(st.st_size) >= 0xFFFFFFFFull)
                return fail(displayText(dosPath) + "  too large for an archive member");
            inputs_.push_back(std::move(in));
            return true;
        }
        if (!S_ISDIR(st.st_mode)) return fail(displayText(dosPath) + "  not a file");
        if (depth > 32) return fail(displayText(dosPath) + "  directories nested too deeply");
        in.isDirectory = true;
        inputs_.push_back(in);
        DIR* d = ::opendir(host.c_str());
        if (!d) return fail(displayText(dosPath) + "  cannot be read");
        std::vector<std::string> names;
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        ::closedir(d);
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) {
            std::string childHost = host + "/" + n;
            struct stat cst;
            // Links are not followed into other trees.
            if (::lstat(childHost.c_str(), &cst) != 0 || S_ISLNK(cst.st_mode)) continue;
            std::string childDosName = dos::dosName(host, n);
            std::string childDos = in.dos.empty() || childDosName.empty() ? std::string()
                                   : in.dos + (in.dos.back() == '\\' ? "" : "\\") + childDosName;
            std::vector<std::string> childPath = in.path;
            childPath.push_back(storedName(n, childDosName.empty() ? std::string("_") : childDosName));
            if (!collectEntry(childDos, childHost, childPath, cst, depth + 1)) return false;
        }
        return true;
    }

    // Names that differ in case only would be stored as one member, and all
    // but one of the files left out: a later file whose name is taken is
    // stored under its DOS name. 1: the name is the input's; 0: the same
    // file again, taken once; -1: no name left.
    int claim(Input& in, const std::string& dosPath) {
        std::string key = upperKey(in.path);
        auto taken = claimed_.find(key);
        if (taken != claimed_.end()) {
            if (taken->second == in.host) return 0;
            std::string dosName = lastDosComponent(dosPath);
            sjis::upperAscii(dosName);
            if (dosPath.empty() || dosName.empty()) return -1;
            in.path.back() = dosName;
            key = upperKey(in.path);
            if (claimed_.count(key)) return -1;
        }
        claimed_[key] = in.host;
        return 1;
    }

    std::unique_ptr<ByteInput> openInput(const Input& in) {
        if (!in.dos.empty()) {
            int e = 0;
            auto f = DosFileInput::open(in.dos, e);
            if (!f) fail(displayText(in.dos) + "  " + errorText(e));
            return f;
        }
        auto f = HostFileInput::open(in.host);
        if (!f) fail(displayText(upperKey(in.path)) + "  cannot be read");
        return f;
    }

    bool pack(const Input& in) {
        MemberHeader h;
        h.path = in.path;
        h.mtime = in.mtime;
        h.attribute = in.attribute;
        h.osId = 'M';
        if (in.isDirectory) {
            std::memcpy(h.methodId, "-lhd-", 5);
            h.method = Method::Directory;
            std::vector<std::uint8_t> bytes = writeHeader(h);
            if (!out_.write(bytes.data(), bytes.size())) return fail("cannot write the archive: " + errorText(out_.error()));
            report_ += displayPath(pathHeader(in.path)) + "  added (directory)\n";
            return true;
        }
        std::unique_ptr<ByteInput> file = openInput(in);
        if (!file) return false;
        const std::uint64_t size = file->size();
        h.originalSize = size;
        std::memcpy(h.methodId, "-lh5-", 5);
        const std::uint64_t headerAt = out_.position();
        std::vector<std::uint8_t> bytes = writeHeader(h);
        if (!out_.write(bytes.data(), bytes.size())) return fail("cannot write the archive: " + errorText(out_.error()));
        const std::uint64_t dataAt = out_.position();

        // Packed output beyond the original size means storing pays better.
        bool tooBig = false;
        Lh5Encoder enc([&](const std::uint8_t* p, std::size_t n) {
            if (out_.position() - dataAt + n >= size) {
                tooBig = true;
                return false;
            }
            return out_.write(p, n);
        });
        Crc16 crc;
        std::uint64_t at = 0;
        bool encoding = size > 0;
        ProgressMeter meter(displayPath(pathHeader(in.path)), size);
        if (meter.stops()) return fail(displayPath(pathHeader(in.path)) + "  stopped");
        while (at < size) {
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(Chunk, size - at));
            if (file->read(at, buf_.data(), n) != n) return fail(displayText(upperKey(in.path)) + "  read failed");
            crc.update(buf_.data(), n);
            at += n;
            if (meter.stops(n)) return fail(displayPath(pathHeader(in.path)) + "  stopped");
            if (encoding && !enc.write(buf_.data(), n)) encoding = false;
        }
        if (!out_.ok()) return fail("cannot write the archive: " + errorText(out_.error()));
        if (encoding) encoding = enc.finish() && !tooBig;
        if (!out_.ok()) return fail("cannot write the archive: " + errorText(out_.error()));
        h.crc = crc.value();
        if (encoding) {
            h.packedSize = out_.position() - dataAt;
        } else {
            std::memcpy(h.methodId, "-lh0-", 5);
            out_.rewind(dataAt);
            for (at = 0; at < size;) {
                std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(Chunk, size - at));
                if (file->read(at, buf_.data(), n) != n) return fail(displayText(upperKey(in.path)) + "  read failed");
                if (!out_.write(buf_.data(), n)) return fail("cannot write the archive: " + errorText(out_.error()));
                at += n;
            }
            h.packedSize = size;
        }
        h.method = methodFromId(h.methodId);
        bytes = writeHeader(h);
        if (!out_.patch(headerAt, bytes.data(), bytes.size())) return fail("cannot write the archive: " + errorText(out_.error()));
        report_ += displayPath(pathHeader(in.path)) + "  added\n";
        return true;
    }

    const ArchivePath& archive_;
    std::string& report_;
    std::vector<Input> inputs_;
    std::map<std::string, std::string> claimed_;  // member name (upper case) -> host path
    ArchiveOutput out_;
    // One buffer for every member: an archive of many small members is
    // rewritten member by member, and a fresh chunk each time cost far more
    // than the bytes copied.
    std::vector<std::uint8_t> buf_ = std::vector<std::uint8_t>(Chunk);
};

// Opens and reads an existing archive for rewriting; refuses a damaged one,
// whose unreadable part would otherwise be dropped.
bool openExisting(const ArchivePath& a, std::unique_ptr<DosFileInput>& in, ArchiveContents& contents,
                  std::string& report) {
    int error = 0;
    in = DosFileInput::open(a.dos, error);
    if (!in) {
        report += "Cannot open " + displayText(a.dos) + ": " + errorText(error) + "\n";
        return false;
    }
    contents = scanArchive(*in);
    if (contents.damaged || in->failed()) {
        report += "The archive is damaged; it was not changed.\n";
        return false;
    }
    // Rewriting would drop the program in front of the members.
    if (contents.start != 0) {
        report += "The archive is self-extracting; it was not changed.\n";
        return false;
    }
    if (dos::access(a.dos.c_str(), 2) != 0) {
        report += "Cannot change " + displayText(a.dos) + ": " + errorText(dos::AccessDenied) + "\n";
        return false;
    }
    return true;
}

// The new archive takes over the old one's permissions and DOS attributes.
void keepAttributes(const ArchivePath& a, bool existed, const struct stat& before, unsigned attr) {
    if (!existed) return;
    ::chmod(a.host.c_str(), before.st_mode & 07777);
    dos::setfileattr(a.dos.c_str(), attr);
}

}  // namespace

int addCommand(const CommandLine& c, std::string& report) {
    ArchivePath a = resolveArchive(c.archive);
    if (a.error) {
        report += "Cannot open " + displayText(c.archive) + ": " + errorText(a.error) + "\n";
        return 2;
    }
    std::unique_ptr<DosFileInput> in;
    ArchiveContents old;
    struct stat before {};
    unsigned attr = dos::Archive;
    if (a.exists) {
        if (!openExisting(a, in, old, report)) return 2;
        ::stat(a.host.c_str(), &before);
        dos::getfileattr(a.dos.c_str(), &attr);
    }
    Adder adder(a, report);
    for (const std::string& name : c.names)
        if (!adder.collect(name)) {
            report += "Nothing was added; the archive was not changed.\n";
            return 2;
        }
    if (!adder.write(old, in.get())) {
        report += "The archive was not changed.\n";
        return 2;
    }
    in.reset();
    keepAttributes(a, a.exists, before, attr);
    return 0;
}

int deleteCommand(const CommandLine& c, std::string& report) {
    // "-w<dir>" names a work directory; the new archive is written beside
    // the old one instead, so that renaming it into place cannot fail
    // halfway across file systems.
    ArchivePath a = resolveArchive(c.archive);
    if (a.error || !a.exists) {
        report += "Cannot open " + displayText(c.archive) + ": " + errorText(a.error ? a.error : dos::FileNotFound) + "\n";
        return 2;
    }
    std::unique_ptr<DosFileInput> in;
    ArchiveContents contents;
    if (!openExisting(a, in, contents, report)) return 2;
    struct stat before {};
    ::stat(a.host.c_str(), &before);
    unsigned attr = dos::Archive;
    dos::getfileattr(a.dos.c_str(), &attr);

    std::vector<std::string> listing = listingNames(contents.members);
    std::vector<bool> found;
    std::vector<bool> chosen = selectMembers(contents.members, listing, c.names, found);
    int status = 0;
    for (std::size_t k = 0; k < c.names.size(); ++k)
        if (!found[k]) {
            report += displayText(c.names[k]) + "  not in the archive\n";
            status = 1;
        }
    if (std::find(chosen.begin(), chosen.end(), true) == chosen.end()) return status;

    Adder writer(a, report);
    ArchiveContents kept;
    std::string deleted;
    for (std::size_t i = 0; i < contents.members.size(); ++i) {
        if (chosen[i])
            deleted += (listing[i].empty() ? displayPath(contents.members[i]) : listing[i]) + "  deleted\n";
        else
            kept.members.push_back(contents.members[i]);
    }
    if (!writer.write(kept, in.get())) {
        report += "The archive was not changed.\n";
        return 2;
    }
    report += deleted;
    in.reset();
    keepAttributes(a, true, before, attr);
    return status;
}

}  // namespace lha
