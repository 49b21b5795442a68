#include "support/temp_drives.h"

#include "platform/dos/dos.h"
#include "platform/dos/faults.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

void makeDirs(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0777);
}

int removeOne(const char* p, const struct stat*, int, struct FTW*) {
    ::chmod(p, 0700);  // a read-only folder must not keep its contents
    return ::remove(p);
}

std::string linkOf(const std::string& home, char drive) {
    std::string l = home + "/dosdevices/";
    l += static_cast<char>(drive | 0x20);
    l += ':';
    return l;
}

}  // namespace

TempDrivesScope::TempDrivesScope() {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) oldCwd_ = cwd;
    if (const char* h = std::getenv("RUKAN_HOME")) {
        hadHome_ = true;
        oldHome_ = h;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/rukan-drives-XXXXXX";
    const char* made = ::mkdtemp(&tmpl[0]);
    if (!made) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    base_ = made;
    home_ = base_ + "/home";
    makeDirs(home_ + "/dosdevices");
    makeDirs(home_ + "/drive_c/WINDOWS/TEMP");
    (void)::symlink("../drive_c", linkOf(home_, 'C').c_str());
    addDrive('D');
    addDrive('E');
    ::setenv("RUKAN_HOME", home_.c_str(), 1);
    // Start on C:\ so that the current drive does not depend on where the
    // test runs.
    if (::chdir((home_ + "/drive_c").c_str()) != 0) ADD_FAILURE() << "cannot enter drive_c";
    dos::faults::clear();
    dos::reset();
}

TempDrivesScope::~TempDrivesScope() {
    dos::faults::clear();
    dos::reset();
    if (!oldCwd_.empty()) (void)::chdir(oldCwd_.c_str());
    if (hadHome_) {
        ::setenv("RUKAN_HOME", oldHome_.c_str(), 1);
    } else {
        ::unsetenv("RUKAN_HOME");
    }
    if (!base_.empty()) ::nftw(base_.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TempDrivesScope::path(char drive, const std::string& relative) const {
    char d = static_cast<char>(drive & ~0x20);
    std::string root = d == 'C' ? home_ + "/drive_c" : base_ + "/drive_" + static_cast<char>(d | 0x20);
    return relative.empty() ? root : root + "/" + relative;
}

std::string TempDrivesScope::makeFile(char drive, const std::string& relative, const std::string& content,
                                      std::time_t mtime) {
    std::string p = path(drive, relative);
    makeDirs(p.substr(0, p.rfind('/')));
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) ADD_FAILURE() << "cannot write " << p;
    if (mtime) setMtime(p, mtime);
    return p;
}

std::string TempDrivesScope::makeDir(char drive, const std::string& relative, std::time_t mtime) {
    std::string p = path(drive, relative);
    makeDirs(p);
    if (mtime) setMtime(p, mtime);
    return p;
}

void TempDrivesScope::setMtime(const std::string& hostPath, std::time_t mtime) {
    struct timespec t[2];
    t[0].tv_sec = mtime;
    t[0].tv_nsec = 0;
    t[1] = t[0];
    if (::utimensat(AT_FDCWD, hostPath.c_str(), t, AT_SYMLINK_NOFOLLOW) != 0)
        ADD_FAILURE() << "cannot set the time of " << hostPath;
}

std::time_t TempDrivesScope::localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::string TempDrivesScope::readFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempDrivesScope::exists(const std::string& hostPath) {
    struct stat st;
    return ::lstat(hostPath.c_str(), &st) == 0;
}

std::string TempDrivesScope::addDrive(char drive) {
    std::string root = path(drive);
    makeDirs(root);
    std::string link = linkOf(home_, drive);
    ::unlink(link.c_str());
    if (::symlink(root.c_str(), link.c_str()) != 0) ADD_FAILURE() << "cannot link " << link;
    return root;
}

void TempDrivesScope::removeDrive(char drive) { ::unlink(linkOf(home_, drive).c_str()); }
