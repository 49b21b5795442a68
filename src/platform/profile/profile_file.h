#pragma once
// Where a profile file lives on the host, and reading and replacing it whole.
#include <string>

namespace profile {

// The host path of a profile file name: a bare name is looked up in the
// Windows directory (ASCII letters in either case; a new file gets the name as
// given), a name with a DOS path goes through the DOS layer. False when the
// name cannot name a file.
bool hostPathOf(const char* file, std::string& hostPath);

enum class ReadResult { Ok, Missing, Failed };
// The whole file. Missing: no such file. Failed: not a regular file (a
// directory, a device, a FIFO), unreadable, or absurdly large.
ReadResult readWhole(const std::string& hostPath, std::string& bytes);

// Replaces the file (or creates it) with `bytes`: written to a temporary file
// in the same directory, then renamed over it, keeping the old file's mode,
// owner and DOS attributes. A symbolic link is written through to its target.
// Fails without change for a read-only file or anything but a regular file.
bool replaceWhole(const std::string& hostPath, const std::string& bytes);

// Creates the file with `bytes` only if no entry of that name exists; never
// replaces one, even one that appears meanwhile.
bool createWhole(const std::string& hostPath, const std::string& bytes);

}  // namespace profile
