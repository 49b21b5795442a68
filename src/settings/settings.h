#pragma once
// The user's settings from rukan.ini: the record the settings dialog edits,
// and its reading and writing.
#include <cstdint>

#include "platform/dos/dos.h"

struct TSettings {
    char editor[30];    // "EDITOR": program that opens a file for editing
    char viewer[30];    // "VIEWER": external viewer; empty means the built-in one
    char fontName[30];  // "FONT": face of the file windows' display font
    char homeDir[dos::PathBufferSize];  // "HOME": the directory of the key "/"; never written
    std::int16_t outMode;     // "OUTMODE": 1 name and size, otherwise with the date
    std::int16_t tabWidth;    // "TAB" of [RKVIEW]
    std::int16_t pagerWidth;  // "WIDTH" of [RKVIEW]
};

// One per program, empty until the first readSettings.
extern TSettings Settings;

// The name the profile services keep in the Windows directory.
constexpr const char* SettingsFile = "rukan.ini";

void readSettings();
// A failed write is ignored.
void writeSettings();
