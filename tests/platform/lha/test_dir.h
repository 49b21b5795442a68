#pragma once
// The folder of these tests as an absolute path, taken when the program
// starts: __FILE__ may be relative to the build folder (compiler caches
// rewrite it), and the temporary drives change the working directory.
#include <climits>
#include <cstdlib>
#include <string>

inline std::string absoluteDirOf(const char* file) {
    std::string dir = std::string(file).substr(0, std::string(file).rfind('/'));
    char resolved[PATH_MAX];
    return ::realpath(dir.c_str(), resolved) ? std::string(resolved) : dir;
}

inline const std::string LhaTestDir = absoluteDirOf(__FILE__);
