#include "archive/work_directory.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "listing/path_helpers.h"
#include "platform/dos/dos.h"
#include "platform/dos/search.h"
#include "platform/profile/profile.h"

namespace {

constexpr int Attempts = 64;

}  // namespace

std::string DefaultWorkDirectory() {
    char windows[dos::PathBufferSize];
    if (GetWindowsDirectory(windows, sizeof windows) >= static_cast<int>(sizeof windows)) return "";
    return JoinedPath(windows, "TEMP");
}

std::string MakeWorkDirectory(const std::string& workDir) {
    static unsigned next = static_cast<unsigned>(std::time(nullptr)) * 2654435761u;
    for (int i = 0; i < Attempts; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "~RK%05X", (next++) & 0xFFFFF);
        const std::string path = JoinedPath(workDir, name);
        if (path.size() > static_cast<std::size_t>(dos::MaxPath)) return "";
        const int e = dos::mkdir(path.c_str());
        if (e == dos::Ok) return path;
        if (e != dos::AccessDenied) return "";  // the work directory itself is missing
    }
    return "";
}

void RemoveWorkDirectory(const std::string& directory) {
    const std::string pattern = JoinedPath(directory, "*.*");
    std::vector<std::string> files;
    dos::Search search;
    for (int r = search.first(pattern.c_str(), dos::AllFiles); r == 0; r = search.next())
        files.push_back(JoinedPath(directory, search.record().name));
    for (const std::string& file : files) {
        dos::setfileattr(file.c_str(), dos::Archive);
        dos::unlink(file.c_str());
    }
    dos::rmdir(directory.c_str());
}
