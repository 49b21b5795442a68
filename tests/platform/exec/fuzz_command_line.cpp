// Fuzz target of the command line: the input is a line as WinExec gets it.
// It is split with and without the batch runner's operators and planned
// (never started) in a small world: a drive with a file, a batch file and a
// PATH holding one program.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/exec/exec.h"
#include "platform/exec/exec_internal.h"
#include "platform/text/sjis.h"
#include "support/temp_drives.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Quotes only group: no word keeps one, except as a character's second byte.
void checkWords(const std::vector<exec::detail::Word>& words) {
    for (const exec::detail::Word& w : words) {
        check(w.kind != exec::detail::Word::Plain || !w.raw.empty());
        for (std::size_t i = 0; i < w.text.size(); i += sjis::charLength(w.text, i)) check(w.text[i] != '"');
    }
}

}  // namespace

void fuzzCommandLine(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    checkWords(exec::detail::splitWords(line, false));
    checkWords(exec::detail::splitWords(line, true));

    TempDrivesScope drives;
    drives.makeFile('C', "README.TXT", "text");
    drives.makeFile('C', "My Report.pdf", "pdf");
    drives.makeFile('C', "RUN.BAT", "tool a > OUT.TXT\r\n");
    const std::string tool = drives.makeFile('D', "tool", "#!/bin/sh\n");
    ::chmod(tool.c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", drives.path('D').c_str(), 1);
    exec::Command command;
    if (exec::plan(line.c_str(), command)) check(!command.argv.empty() && !command.argv.front().empty());
    ::setenv("PATH", savedPath.c_str(), 1);
}
