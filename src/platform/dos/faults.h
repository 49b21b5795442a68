#pragma once
// Fault injection for tests (the test machines run as root, where permission
// bits refuse nothing). Internal to the DOS layer and its tests: the calls
// check these faults, the program never sets them.
#include <functional>
#include <string>

namespace dos {

namespace faults {
// Operations on paths whose DOS form ends with `dosPathSuffix`
// (case-insensitive) fail with `error`.
enum Op : unsigned {
    Open = 1, Create = 2, Read = 4, Write = 8, Delete = 16, Rename = 32,
    MakeDir = 64, RemoveDir = 128, SetAttr = 256, Find = 512, SetTime = 1024,
    All = 0xFFFF,
};
void failPath(const std::string& dosPathSuffix, unsigned ops, int error);
// Writes through any handle or FILE* fail with DiskFull once `bytes` more have been written.
void failWritesAfter(long long bytes);
// Runs `action` once, inside the write that passes `bytes` more bytes written
// (a key pressed in the middle of a long copy, say).
void onWritesAfter(long long bytes, std::function<void()> action);
// Behave as a file system without extended attributes (hidden, system and
// archive bits then last only for the run).
void refuseExtendedAttributes(bool refuse);
void clear();
}  // namespace faults

}  // namespace dos
