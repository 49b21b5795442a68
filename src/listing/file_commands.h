#pragma once
// What a file window does beyond its listing: its commands, given to it
// from outside per window class, so that the listing knows none of them.
// A command has a key (or a range of keys) with the modifiers it asks for,
// a menu command number, or both; the window runs the first entry that
// matches. Drag and drop onto another window runs the transfers given here.
#include <vector>

#include "platform/win/windef.h"

class TFileWindow;

// The modifier keys a key command asks for.
enum class TKeyMods : unsigned char {
    Any,      // with or without Shift and Ctrl
    Ctrl,     // Ctrl held
    Shift,    // Shift held
    NoShift,  // Shift not held
};

struct TFileCommand {
    int firstKey;   // virtual key, 0 for a menu command without a key
    int lastKey;    // the last key of a range ('1' to '9'); firstKey for one key
    TKeyMods mods;
    UINT menuId;    // menu command number, 0 for a key only
    bool onEmpty;   // also runs in a window that lists nothing
    // Runs the command on the window; key is the key pressed, 0 for the menu.
    void (*run)(TFileWindow& window, int key);
    const char* what;  // what the command does, for a reader of the table

    bool Matches(int vk, bool shift, bool ctrl) const;
};

struct TFileWindowCommands {
    std::vector<TFileCommand> commands;
    // Dropping the selection with the left button onto a file window
    // (copy into its directory), an archive window (pack into its archive)
    // or a viewer (view it), or with the right button onto any window
    // (move there).
    void (*copyTo)(TFileWindow& window, const char* path) = nullptr;
    void (*packTo)(TFileWindow& window, const char* path) = nullptr;
    void (*view)(TFileWindow& window) = nullptr;
    void (*moveTo)(TFileWindow& window, const char* path) = nullptr;

    // The first command of a key or a menu command number, null for none.
    const TFileCommand* ForKey(int vk, bool shift, bool ctrl) const;
    const TFileCommand* ForMenu(UINT id) const;
};

// The commands of every window of a class (its GetClassName), given once
// before such windows take keys; a class given none has no commands.
void RegisterFileCommands(const char* windowClass, TFileWindowCommands commands);
const TFileWindowCommands& FileCommandsOf(const char* windowClass);
