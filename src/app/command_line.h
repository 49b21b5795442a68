#pragma once
// The program's command line: `rukan [DIR]`, `--help`, `--version`. The
// framework's own options have been taken out before (TakeArguments).
#include <string>
#include <vector>

struct TCommandLine {
    enum Action { Start, Help, Version, Refuse };
    Action action = Start;
    std::string directory;  // Start: the directory to open, as given; empty for the current one
    std::string problem;    // Refuse: the one line for standard error
};

TCommandLine ParseCommandLine(const std::vector<std::string>& words);

// The texts that --help and --version print.
std::string UsageText();
std::string VersionText();

// Makes the directory given on the command line (a host path, or a DOS path
// such as "D:\WORK" or "SUB\DIR") the current drive and directory, where the
// first file window opens. False when it names no directory RUKAN can reach.
bool EnterStartDirectory(const std::string& directory);
