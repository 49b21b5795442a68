#pragma once
// Copy and move of a file window's selection; AllocCopyBuffer,
// FreeCopyBuffer, CopyEntry, MoveByCopy and MoveByRename are the command
// walker's (fileops/command_walker.h).
#include <cstdint>

class TFileWindow;

// The destination of C and M, asked in a line input whose empty answer
// opens the tree: true with a directory in destination (a buffer of
// dos::PathBufferSize bytes), false when the user cancelled.
bool AskCopyDestination(TFileWindow& window, char* destination);
bool AskMoveDestination(TFileWindow& window, char* destination);
// Copies or moves the selection into the directory at path (also what a
// drag and drop onto another window does).
void CopySelectionTo(TFileWindow& window, const char* path);
void MoveSelectionTo(TFileWindow& window, const char* path);
// C and M: the destination asked, then the selection copied or moved there.
void CopyCommand(TFileWindow& window);
void MoveCommand(TFileWindow& window);

// The copy buffer's requested size, just below what one 16-bit read moves,
// and the floor of its retries.
constexpr std::uint32_t CopyBufferSize = 63488;
constexpr std::uint32_t CopyBufferFloor = 2048;
