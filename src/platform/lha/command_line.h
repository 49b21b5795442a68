#pragma once
// The command lines the program sends: a command letter, switches ("-w<dir>"),
// the archive, then a destination directory (a word ending in "\" or ":")
// and names, in the order the commands give them.
#include <string>
#include <vector>

namespace lha {

struct CommandLine {
    char command = 0;                // 'l', 'd', 'e', 'a', 'x' (lower case)
    std::vector<std::string> switches;  // without the leading "-"
    std::string archive;
    std::string directory;           // the destination of "e" and "x"; empty when none
    std::vector<std::string> names;
};

// Splits at blanks (Shift JIS second bytes are never blanks); a word in
// double quotes may hold blanks. False for an empty or unknown command.
bool parseCommandLine(const std::string& text, CommandLine& out, std::string& error);

// Appends ".LZH" to an archive name without an extension, as DOS archivers did.
std::string withArchiveExtension(const std::string& archive);

}  // namespace lha
