#pragma once
// The archiver's commands. Each appends a short report to `report` and
// returns 0 on success, 1 when some members were not processed, 2 when the
// command failed as a whole.
#include <memory>
#include <string>
#include <vector>

#include "platform/lha/archive_file.h"
#include "platform/lha/command_line.h"
#include "platform/lha/header.h"

namespace lha {

int listCommand(const CommandLine& c, std::string& report);
int extractCommand(const CommandLine& c, std::string& report);  // "e" and "x"
int addCommand(const CommandLine& c, std::string& report);
int deleteCommand(const CommandLine& c, std::string& report);

// Shared by the commands: the archive's DOS path ("ARC" names "ARC.LZH"
// when only that exists), its host path and whether it exists.
struct ArchivePath {
    std::string dos, host;
    bool exists = false;
    int error = 0;
};
ArchivePath resolveArchive(const std::string& name);

// The archive a reading command names, resolved into `a` and opened; null,
// with "Cannot open NAME: reason" in the report, when it cannot be.
std::unique_ptr<DosFileInput> openArchive(const CommandLine& c, ArchivePath& a, std::string& report);

// Text for a DOS error code in reports.
std::string errorText(int dosError);

// Members chosen by the names of a command: a listing name or a stored
// path ("\" or "/" between components), ASCII letters in either case.
// `found[k]` tells whether names[k] matched anything.
std::vector<bool> selectMembers(const std::vector<MemberHeader>& members,
                                const std::vector<std::string>& listing,
                                const std::vector<std::string>& names, std::vector<bool>& found);

}  // namespace lha
