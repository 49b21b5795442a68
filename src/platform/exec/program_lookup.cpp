// Resolution of a command line's program word to a host program.
#include "platform/dos/dos.h"
#include "platform/exec/exec_internal.h"
#include "platform/text/sjis.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace exec::detail {

namespace {

// Position of the extension's dot in the word's last component, or npos.
std::size_t extensionDot(const std::string& word) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < word.size(); i += sjis::charLength(word, i)) {
        if (word[i] == '\\' || word[i] == '/' || word[i] == ':')
            start = i + 1;
    }
    const std::size_t dot = sjis::findLast(std::string_view(word).substr(start), '.');
    return dot == std::string::npos ? dot : start + dot;
}

bool hasDirectory(const std::string& word) {
    return sjis::findFirst(word, '\\') != std::string::npos || sjis::findFirst(word, '/') != std::string::npos
           || sjis::findFirst(word, ':') != std::string::npos;
}

std::string upper(std::string s) {
    sjis::upperAscii(s);
    return s;
}

// A DOS path naming a file that can run: a batch file or a host executable.
Found runnableDosFile(const std::string& path, const std::vector<std::string>& args,
                      std::vector<std::string>& argv, std::string& batchPath) {
    unsigned attr = 0;
    if (path.size() > static_cast<std::size_t>(dos::MaxPath) || dos::getfileattr(path.c_str(), &attr) != 0
        || (attr & dos::Directory))
        return Found::Nothing;
    const std::size_t dot = extensionDot(path);
    if (dot != std::string::npos && upper(path.substr(dot)) == ".BAT") {
        batchPath = path;
        return Found::Batch;
    }
    std::string host;
    if (dos::hostPath(path.c_str(), host) != 0 || !isExecutable(host))
        return Found::Nothing;
    argv.assign(1, host);
    argv.insert(argv.end(), args.begin(), args.end());
    return Found::Program;
}

}  // namespace

bool isExecutable(const std::string& hostPath) {
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(hostPath.c_str(), X_OK) == 0;
}

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos)
        return {};
    const std::string list(path);
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string directory = list.substr(start, end - start);
        start = end + 1;
        // An empty entry would mean the current directory, which PATH
        // lookups here never search.
        if (directory.empty())
            continue;
        const std::string exact = directory + "/" + name;
        if (isExecutable(exact))
            return exact;
        DIR* d = ::opendir(directory.c_str());
        if (!d)
            continue;
        std::string found;
        while (dirent* e = ::readdir(d)) {
            if (::strcasecmp(e->d_name, name.c_str()) == 0 && isExecutable(directory + "/" + e->d_name)) {
                found = directory + "/" + e->d_name;
                break;
            }
        }
        ::closedir(d);
        if (!found.empty())
            return found;
    }
    return {};
}

Found resolveProgram(const std::string& word, const std::vector<std::string>& args,
                     std::vector<std::string>& argv, std::string& batchPath) {
    argv.clear();
    if (word.empty())
        return Found::Nothing;
    const std::size_t dot = extensionDot(word);
    const std::string extension = dot == std::string::npos ? "" : upper(word.substr(dot));
    const bool dropsExtension = extension == ".EXE" || extension == ".COM" || extension == ".BAT";

    // As DOS searches: the word itself, then with each runnable extension;
    // a host program carries no extension, so "TOOL.EXE" also finds "TOOL".
    std::vector<std::string> candidates{word};
    if (dot == std::string::npos) {
        for (const char* e : {".COM", ".EXE", ".BAT"})
            candidates.push_back(word + e);
    } else if (extension == ".EXE" || extension == ".COM") {
        candidates.push_back(word.substr(0, dot));
    }
    for (const std::string& candidate : candidates) {
        const Found found = runnableDosFile(candidate, args, argv, batchPath);
        if (found != Found::Nothing)
            return found;
    }
    if (hasDirectory(word))
        return Found::Nothing;

    const std::string base = dropsExtension ? word.substr(0, dot) : word;
    // The table comes before PATH: some Windows names are other programs
    // here ("write" sends messages to terminals).
    if (wellKnownProgram(upper(base), args, argv))
        return argv.empty() ? Found::Nothing : Found::Program;
    std::string host = findOnPath(sjis::toUtf8(base));
    if (host.empty() && dropsExtension)
        host = findOnPath(sjis::toUtf8(word));
    if (host.empty())
        return Found::Nothing;
    argv.assign(1, host);
    argv.insert(argv.end(), args.begin(), args.end());
    return Found::Program;
}

}  // namespace exec::detail
