#include "app/command_line.h"

#include <cctype>

#include "platform/dos/dos.h"
#include "platform/text/sjis.h"

#ifndef RUKAN_VERSION
#define RUKAN_VERSION "0"
#endif

namespace {

// "X:..." or anything with a backslash is meant for DOS; the rest (an
// absolute or relative host path, "." or "..") is the host's.
bool isDosPath(const std::string& word) {
    if (word.size() >= 2 && std::isalpha(static_cast<unsigned char>(word[0])) && word[1] == ':') return true;
    return word.find('\\') != std::string::npos;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& words) {
    TCommandLine line;
    bool options = true;
    for (const std::string& word : words) {
        if (options && word == "--") {
            options = false;
        } else if (options && (word == "--help" || word == "-h")) {
            if (line.action == TCommandLine::Start) line.action = TCommandLine::Help;
        } else if (options && (word == "--version" || word == "-v")) {
            if (line.action == TCommandLine::Start) line.action = TCommandLine::Version;
        } else if (options && word.size() > 1 && word[0] == '-') {
            return {TCommandLine::Refuse, {}, "rukan: unknown option '" + word + "' (rukan --help lists them)"};
        } else if (!line.directory.empty()) {
            return {TCommandLine::Refuse, {}, "rukan: one directory only, not also '" + word + "'"};
        } else if (word.empty()) {
            return {TCommandLine::Refuse, {}, "rukan: an empty directory name"};
        } else {
            line.directory = word;
        }
    }
    return line;
}

std::string UsageText() {
    return "Usage: rukan [OPTION]... [DIR]\n"
           "A keyboard-driven file manager. Opens its first file window on DIR, a host\n"
           "path (/home/me/work) or a DOS path (D:\\WORK), or else on the current directory.\n"
           "\n"
           "  -h, --help     print this text and exit\n"
           "  -v, --version  print the version and exit\n"
           "\n"
           "Qt's own options (-platform, -style, -display ...) are taken too.\n"
           "The drives, rukan.ini and WIN.INI live under $RUKAN_HOME\n"
           "(default ~/.local/share/rukan); see rukan(1).\n";
}

std::string VersionText() { return "rukan " RUKAN_VERSION "\n"; }

bool EnterStartDirectory(const std::string& directory) {
    std::string path;
    if (isDosPath(directory)) {
        bool exact = true;
        path = sjis::fromUtf8(directory, &exact);
        if (!exact || path.size() > static_cast<std::size_t>(dos::MaxPath)) return false;
    } else if (dos::fromHostPath(directory.c_str(), path) != dos::Ok) {
        return false;
    }
    unsigned drive = 0;
    if (path.size() >= 2 && path[1] == ':') {
        drive = static_cast<unsigned>(std::toupper(static_cast<unsigned char>(path[0])) - 'A' + 1);
        if (!dos::driveReady(drive)) return false;
        if (path.size() == 2) path += '.';  // "D:" is the drive's current directory
    }
    if (dos::chdir(path.c_str()) != dos::Ok) return false;
    unsigned drives = 0;
    return drive == 0 || dos::setdrive(drive, &drives) == dos::Ok;
}
