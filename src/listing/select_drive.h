#pragma once
// Making a drive current: the one way the program changes the current
// drive, and the prompt that asks for one.
#include <cstdint>

#include "platform/owl/owl.h"

// Makes drive d (1 = A:) current once it is ready. While it is not, the user
// is asked to make it ready: OK tries again, Cancel keeps the current drive.
// Returns the drive that is current afterwards.
std::int16_t SelectDrive(HWND owner, std::int16_t d);

// Asks a drive letter and makes that drive current: the drive current
// afterwards (1 = A:), or -1 when the prompt was cancelled or the answer
// names no logical drive.
int AskDrive(HWND owner);
