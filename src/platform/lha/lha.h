#pragma once
// The archiver library: LZH archives listed, extracted and updated in
// process through command lines.
//
//   l <archive>                       list the members
//   a <archive> <file>...             add files (created when missing; a member
//                                     of the same name is replaced)
//   d [-w<dir>] <archive> <name>...   delete members
//   e <archive> <dir>\ <name>...      extract members into dir, without paths
//   x <archive> <dir>\                extract everything with its paths
//
// Paths are DOS paths (Shift JIS); names are the names of the listing.
// Every call is complete when it returns. The output buffer receives the
// listing or a short report, cut at a line end when it does not fit and
// always terminated by NUL within `size` bytes.
#include <cstdint>
#include <string>

// 0 when the command succeeded, 1 when it did part of its work, 2 when it failed.
std::uint16_t LHA(const char* command, char* output, std::uint16_t size);

// The same commands with an output that grows to hold the whole report: a
// listing of any number of members arrives complete, never cut to a buffer.
std::uint16_t LHA(const char* command, std::string& output);

// Whether the file at a DOS path is an LZH archive: a plain one, or a
// program with an archive after it (a self-extracting archive of DOS,
// Windows, OS/2, CP/M, the X68000, the Amiga or the Atari). Reads no more
// than the headers of the archive it finds.
bool LHAISARCHIVE(const char* dosPath);

// Kept for the program's start-up call; the library has no background mode.
std::uint16_t LHASETBACKGROUNDMODE(std::uint16_t mode);

// Progress of "a", "e" and "x": the procedure, when set, is called as each
// member starts and then about every 256 KB of it, with the member's name (as
// the listing shows it) and how much of it is done in percent. A nonzero
// answer stops the command at once: "a" leaves the archive as it was (2),
// "e" and "x" leave no part of the member (1; members extracted before it
// stay). The program sets it once; null (the start) calls nothing.
using LHAPROGRESSPROC = int (*)(const char* member, int percent);
void LHASETPROGRESS(LHAPROGRESSPROC proc);
