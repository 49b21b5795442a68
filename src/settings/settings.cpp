#include "settings/settings.h"

#include "platform/profile/profile.h"

#include <cstdio>
#include <cstring>
#include <string>

TSettings Settings;

namespace {

// The fields are 16-bit; a larger number in the file is held at the nearest
// value that fits rather than wrapped into an unrelated one.
std::int16_t readInt16(const char* section, const char* key, int defaultValue) {
    int value = GetPrivateProfileInt(section, key, defaultValue, SettingsFile);
    if (value > INT16_MAX)
        value = INT16_MAX;
    if (value < INT16_MIN)
        value = INT16_MIN;
    return static_cast<std::int16_t>(value);
}

void writeInt(const char* section, const char* key, int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    WritePrivateProfileString(section, key, text, SettingsFile);
}

// A field filled to its last byte without a NUL is written up to its end,
// never beyond it.
void writeText(const char* key, const char* field, std::size_t size) {
    const void* nul = std::memchr(field, '\0', size);
    const std::size_t length = nul ? static_cast<const char*>(nul) - field : size;
    const std::string value(field, length);
    WritePrivateProfileString("RUKAN", key, value.c_str(), SettingsFile);
}

}  // namespace

void readSettings() {
    GetPrivateProfileString("RUKAN", "EDITOR", "NOTEPAD", Settings.editor, sizeof Settings.editor, SettingsFile);
    GetPrivateProfileString("RUKAN", "VIEWER", "", Settings.viewer, sizeof Settings.viewer, SettingsFile);
    GetPrivateProfileString("RUKAN", "FONT", "SYSTEM", Settings.fontName, sizeof Settings.fontName, SettingsFile);
    GetPrivateProfileString("RUKAN", "HOME", ".", Settings.homeDir, sizeof Settings.homeDir, SettingsFile);
    Settings.outMode = readInt16("RUKAN", "OUTMODE", 1);
    Settings.tabWidth = readInt16("RKVIEW", "TAB", 4);
    Settings.pagerWidth = readInt16("RKVIEW", "WIDTH", 80);
}

void writeSettings() {
    writeText("EDITOR", Settings.editor, sizeof Settings.editor);
    writeText("VIEWER", Settings.viewer, sizeof Settings.viewer);
    writeText("FONT", Settings.fontName, sizeof Settings.fontName);
    writeInt("RUKAN", "OUTMODE", Settings.outMode);
    writeInt("RKVIEW", "TAB", Settings.tabWidth);
    writeInt("RKVIEW", "WIDTH", Settings.pagerWidth);
}
