// Fuzz target of the profile reader: the input is an INI file (rukan.ini and
// WIN.INI at once) and, after a NUL, a section, a key and a value separated
// by NULs for the edits. Every lookup, list and edit runs on it, and what is
// written is read back as it was given.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "platform/dos/dos.h"
#include "platform/profile/ini_document.h"
#include "platform/profile/profile.h"
#include "support/temp_drives.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// The services with a buffer of exactly `size` bytes, so that a write past
// it is seen by the address sanitizer.
void lookUp(const char* section, const char* key, int size) {
    std::vector<char> buffer(static_cast<std::size_t>(size));
    const int n = GetPrivateProfileString(section, key, "default", buffer.data(), size, SettingsFile);
    check(n >= 0 && n < size);
    GetProfileString(section, key, nullptr, buffer.data(), size);
}

std::string nulField(const std::string& text, std::size_t& at) {
    const std::size_t end = std::min(text.find('\0', at), text.size());
    std::string field = text.substr(at, end - at);
    at = end + 1;
    return field;
}

}  // namespace

void fuzzProfile(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    const std::string file = nulField(input, at);
    const std::string section = at < input.size() ? nulField(input, at) : "RUKAN";
    const std::string key = at < input.size() ? nulField(input, at) : "EDITOR";
    const std::string value = at < input.size() ? input.substr(at) : "a \"value\" ";
    const std::string cValue = value.substr(0, value.find('\0'));

    profile::IniDocument doc(file);
    std::string found;
    for (const std::string& s : doc.sections()) {
        for (const std::string& k : doc.keys(s)) check(doc.find(s, k, found));
    }
    profile::IniDocument edited(file);
    if (edited.set(section, key, cValue)) {
        check(edited.find(section, key, found) && found == cValue);
        edited.removeKey(section, key);
    }
    edited.removeSection(section);

    TempDrivesScope drives;
    const std::string windows = dos::windowsDirectory();
    for (const char* name : {"/rukan.ini", "/WIN.INI"}) std::ofstream(windows + name, std::ios::binary) << file;
    for (int size : {1, 2, 3, 9, 300}) {
        lookUp(nullptr, nullptr, size);
        lookUp(section.c_str(), nullptr, size);
        lookUp(section.c_str(), key.c_str(), size);
    }
    GetPrivateProfileInt(section.c_str(), key.c_str(), -1, SettingsFile);
    for (const std::string& k : doc.keys("Extensions")) lookUp("Extensions", k.c_str(), 80);

    // The settings written back read as they were.
    std::memset(&Settings, 0, sizeof Settings);
    readSettings();
    const TSettings before = Settings;
    writeSettings();
    std::memset(&Settings, 0, sizeof Settings);
    readSettings();
    check(std::memcmp(before.editor, Settings.editor, sizeof Settings.editor) == 0 &&
          std::memcmp(before.viewer, Settings.viewer, sizeof Settings.viewer) == 0 &&
          std::memcmp(before.fontName, Settings.fontName, sizeof Settings.fontName) == 0 &&
          before.outMode == Settings.outMode && before.tabWidth == Settings.tabWidth &&
          before.pagerWidth == Settings.pagerWidth);

    if (WritePrivateProfileString(section.c_str(), key.c_str(), cValue.c_str(), SettingsFile)) {
        std::vector<char> back(cValue.size() + 2);
        GetPrivateProfileString(section.c_str(), key.c_str(), "", back.data(), static_cast<int>(back.size()),
                                SettingsFile);
        check(cValue == back.data());
    }
}
