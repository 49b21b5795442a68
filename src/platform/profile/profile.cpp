#include "platform/profile/profile.h"

#include "platform/profile/ini_document.h"
#include "platform/profile/profile_file.h"
#include "platform/profile/win_ini.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using profile::IniDocument;

// The document of a profile file; a file that is missing or cannot be read
// gives an empty one, so every lookup falls back to its default.
IniDocument load(const char* file) {
    profile::ensureWinIni();
    std::string host, bytes;
    if (profile::hostPathOf(file, host))
        profile::readWhole(host, bytes);
    return IniDocument(std::move(bytes));
}

int copyOut(const std::string& text, char* buffer, int size) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Names each followed by a NUL, the list by another NUL. A name that does not
// fit is cut and the list ends there; the result is then size - 2, as Windows
// reports a list that did not fit.
int copyList(const std::vector<std::string>& names, char* buffer, int size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t room = static_cast<std::size_t>(size) - 1;  // keeps the final NUL
    std::size_t pos = 0;
    bool cut = false;
    for (const std::string& name : names) {
        const std::size_t avail = room - pos;  // for the name and its NUL
        if (name.size() + 1 > avail) {
            cut = true;
            if (avail > 0) {
                std::memcpy(buffer + pos, name.data(), avail - 1);
                pos += avail - 1;
                buffer[pos++] = '\0';
            }
            break;
        }
        std::memcpy(buffer + pos, name.data(), name.size());
        pos += name.size();
        buffer[pos++] = '\0';
    }
    buffer[pos] = '\0';
    if (pos == 0)
        buffer[1] = '\0';
    return cut ? size - 2 : static_cast<int>(pos);
}

int parseInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* file) {
    if (!buffer || size <= 0)
        return 0;
    const IniDocument doc = load(file);
    if (!section)
        return copyList(doc.sections(), buffer, size);
    if (!key)
        return copyList(doc.keys(section), buffer, size);
    std::string value;
    if (!doc.find(section, key, value))
        value = defaultValue ? defaultValue : "";
    return copyOut(value, buffer, size);
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file) {
    if (!section || !key)
        return defaultValue;
    std::string value;
    if (!load(file).find(section, key, value))
        return defaultValue;
    return parseInt(value);
}

int WritePrivateProfileString(const char* section, const char* key, const char* value,
                              const char* file) {
    profile::ensureWinIni();
    if (!section)
        return 0;
    std::string host, bytes;
    if (!profile::hostPathOf(file, host))
        return 0;
    const profile::ReadResult read = profile::readWhole(host, bytes);
    if (read == profile::ReadResult::Failed)
        return 0;
    IniDocument doc(bytes);
    if (!key)
        doc.removeSection(section);
    else if (!value)
        doc.removeKey(section, key);
    else if (!doc.set(section, key, value))
        return 0;
    // Removing what is not there changes nothing and creates no file.
    if (read == profile::ReadResult::Ok && doc.bytes() == bytes)
        return 1;
    if (read == profile::ReadResult::Missing && doc.bytes().empty())
        return 1;
    return profile::replaceWhole(host, doc.bytes()) ? 1 : 0;
}

int GetProfileString(const char* section, const char* key, const char* defaultValue,
                     char* buffer, int size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, "WIN.INI");
}

int GetWindowsDirectory(char* buffer, int size) {
    static const char directory[] = "C:\\WINDOWS";
    const int length = static_cast<int>(sizeof directory) - 1;
    if (!buffer || size <= length)
        return length + 1;
    std::memcpy(buffer, directory, sizeof directory);
    return length;
}
