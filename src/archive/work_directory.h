#pragma once
// Directories of the archiver's work directory that hold the copies an
// archive window extracts for viewing, editing or browsing: each window has
// its own, so that a copy never replaces a file that was there before and
// two windows never share a name.
#include <string>

// The Windows directory's TEMP, which the program keeps.
std::string DefaultWorkDirectory();

// A new, empty directory in workDir ("~RK" and five hex digits); "" when none
// can be made.
std::string MakeWorkDirectory(const std::string& workDir);

// Removes the files of a directory made by MakeWorkDirectory, then the directory.
void RemoveWorkDirectory(const std::string& directory);
