#include "platform/lha/commands.h"

#include <sys/stat.h>

#include "platform/dos/dos.h"
#include "platform/lha/archive_file.h"
#include "platform/lha/listing.h"
#include "platform/lha/member_names.h"
#include "platform/text/sjis.h"

namespace lha {

std::string errorText(int e) {
    switch (e) {
    case dos::FileNotFound: return "file not found";
    case dos::PathNotFound: return "path not found";
    case dos::TooManyOpenFiles: return "too many open files";
    case dos::AccessDenied: return "access denied";
    case dos::InvalidDrive: return "invalid drive";
    case dos::NotReady: return "drive not ready";
    case dos::WriteFault: return "write fault";
    case dos::ReadFault: return "read fault";
    case dos::DiskFull: return "disk full";
    default: return "error " + std::to_string(e);
    }
}

ArchivePath resolveArchive(const std::string& name) {
    ArchivePath a;
    a.dos = name;
    if (dos::access(name.c_str(), 0) == 0) {
        a.exists = true;
    } else {
        std::string withExt = withArchiveExtension(name);
        if (withExt != name) {
            a.dos = withExt;
            a.exists = dos::access(withExt.c_str(), 0) == 0;
        }
    }
    if (dos::hostPath(a.dos.c_str(), a.host) != 0) {
        a.error = dos::lastError() ? dos::lastError() : dos::PathNotFound;
        return a;
    }
    struct stat st;
    if (a.exists && (::stat(a.host.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) a.error = dos::AccessDenied;
    return a;
}

std::unique_ptr<DosFileInput> openArchive(const CommandLine& c, ArchivePath& a, std::string& report) {
    a = resolveArchive(c.archive);
    int error = a.error;
    std::unique_ptr<DosFileInput> in;
    if (!error) in = DosFileInput::open(a.dos, error);
    if (!in) report += "Cannot open " + displayText(c.archive) + ": " + errorText(error) + "\n";
    return in;
}

std::vector<bool> selectMembers(const std::vector<MemberHeader>& members,
                                const std::vector<std::string>& listing,
                                const std::vector<std::string>& names, std::vector<bool>& found) {
    std::vector<bool> chosen(members.size(), names.empty());
    found.assign(names.size(), false);
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::string want = names[k];
        sjis::upperAscii(want);
        std::vector<std::string> wantPath = splitStoredPath(want);
        for (std::size_t i = 0; i < members.size(); ++i) {
            bool match = !listing[i].empty() && listing[i] == want;
            if (!match && members[i].path.size() == wantPath.size()) {
                match = true;
                for (std::size_t j = 0; j < wantPath.size() && match; ++j) {
                    std::string p = members[i].path[j];
                    sjis::upperAscii(p);
                    match = p == wantPath[j];
                }
            }
            if (match) {
                chosen[i] = true;
                found[k] = true;
            }
        }
    }
    return chosen;
}

int listCommand(const CommandLine& c, std::string& report) {
    ArchivePath a;
    std::unique_ptr<DosFileInput> in = openArchive(c, a, report);
    if (!in) return 2;
    ArchiveContents contents = scanArchive(*in);
    if (in->failed()) contents.damaged = true;
    // The archive's name as the program gave it, made safe to show.
    std::string shown;
    for (unsigned char ch : a.dos) shown += ch < 0x20 || ch == 0x7F ? '?' : static_cast<char>(ch);
    report += listingText(shown, contents);
    return contents.damaged ? 1 : 0;
}

}  // namespace lha
