#pragma once
// The status line's text for one listed entry: the host's long name (with a
// link's target), its size with digit grouping, the time to the second, its
// permissions and owner. UTF-8, for the frame's status line.
#include <string>

// Empty when the path names nothing.
std::string EntryStatusText(const char* dosPath);
// 3221225472 -> "3,221,225,472".
std::string GroupDigits(unsigned long long n);
