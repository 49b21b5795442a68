#pragma once
// Shared pieces of the launcher (not for program code).
#include <string>
#include <string_view>
#include <vector>

namespace exec::detail {

// One word of a command line (Shift JIS). Outside batch lines only Plain
// words occur; batch lines also split off ">", ">>", "<" and "|".
struct Word {
    enum Kind { Plain, Output, Append, Input, Pipe };
    Kind kind = Plain;
    std::string text;  // the word with its double quotes removed
    std::string raw;   // the word as typed (operators: "2>", ">>" ...)
};
std::vector<Word> splitWords(std::string_view line, bool operators);

// An argument word as the host sees it: the host path of an existing DOS
// path, else the word in UTF-8. `translated` tells which.
std::string argumentWord(const std::string& word, bool* translated = nullptr);

// The host directory of the current DOS directory ("" when it has none).
std::string currentHostDirectory();

// A name on PATH, matched without regard to ASCII case (an exact match in a
// directory first); the host path of the executable or "".
std::string findOnPath(const std::string& utf8Name);
// Is the host path a regular file the user may execute?
bool isExecutable(const std::string& hostPath);

// Program word resolution.
enum class Found { Nothing, Program, Batch };
// `args` are host words already. For Program, argv receives the whole
// command; for Batch, batchPath the DOS path of the batch file.
Found resolveProgram(const std::string& word, const std::vector<std::string>& args,
                     std::vector<std::string>& argv, std::string& batchPath);

// A well-known Windows program name (upper case, without extension):
// true when the name is in the table, with argv empty when nothing on this
// host can stand for it.
bool wellKnownProgram(const std::string& name, const std::vector<std::string>& args,
                      std::vector<std::string>& argv);

// The /bin/sh script that runs the lines of a batch file; false when the file
// cannot be read. `depth` bounds batch files that run batch files.
bool batchScript(const std::string& dosPath, std::string& script, int depth = 0);

// Single-quoted for /bin/sh.
std::string shellQuote(const std::string& s);

}  // namespace exec::detail
