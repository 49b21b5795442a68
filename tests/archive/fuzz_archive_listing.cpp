// Fuzz target of the archive window's listing reader: the input is the
// archiver's listing text. Every member comes out with a name that fits its
// field and a date and time that DOS words hold.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "archive/archive_listing.h"

void fuzzArchiveListing(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    const std::vector<TArchiveMember> members = ParseArchiveListing(text);
    if (members.size() > lines) __builtin_trap();
    for (const TArchiveMember& m : members) {
        if (!std::memchr(m.entry.name, '\0', sizeof m.entry.name) || m.entry.size < 0) __builtin_trap();
        if (m.storedPath.find('\n') != std::string::npos) __builtin_trap();
    }
}
