#pragma once
// The Windows program launcher over host processes.
//
// WinExec(line, show) splits a DOS command line into words (blanks separate
// them, double quotes group them) and starts its program without waiting:
//  - the program word is a DOS path of a runnable file (a host executable or
//    a .BAT; "TOOL" also finds TOOL.COM, TOOL.EXE, TOOL.BAT and "TOOL.EXE"
//    the host program "tool"), one of a few well-known Windows names mapped
//    to the desktop's programs (well_known.cpp), or a name found on PATH
//    without regard to case, with ".EXE", ".COM" or ".BAT" dropped;
//  - every argument word that names an existing DOS path becomes that host
//    path, as one argument whatever it holds (blanks, quotes, ";", "$");
//    the other words are passed as typed, converted to UTF-8;
//  - no shell sees any of it: the program is started directly, in a session
//    of its own (it outlives RUKAN and its terminal), with stdin on
//    /dev/null, in the host directory of the current DOS directory (which
//    is also its PWD); a thread of the layer reaps it when it ends.
// A .BAT is run by the batch runner (batch_runner.cpp): each line is the
// user's command, run by /bin/sh with ">", ">>" and "<" to translated paths.
#include <functional>
#include <string>
#include <vector>

// Above 31 when a process was started; 2 (file not found) when the program
// word names nothing that can run or the start failed. `show` is accepted
// for the interface's sake: host programs place their own windows.
unsigned WinExec(const char* line, unsigned show);

namespace exec {

// What WinExec starts for a line.
struct Command {
    std::vector<std::string> argv;  // host words, UTF-8; argv[0] a host path
    std::string directory;          // host directory the program starts in
};

// The command of a line, without starting it; false when there is none.
bool plan(const char* line, Command& out);

// Starts a command detached (own session, reaped when it ends). Returns 0
// or the host error of the start. `ended`, when given, is called once the
// program has ended, on a thread of the layer (never the caller's).
int spawn(const Command& command, std::function<void()> ended = {});

// WinExec with `ended` as spawn has it.
unsigned start(const char* line, std::function<void()> ended);

}  // namespace exec
