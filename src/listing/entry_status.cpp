#include "listing/entry_status.h"

#include <cstdio>

#include "platform/dos/dos.h"

std::string GroupDigits(unsigned long long n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string EntryStatusText(const char* dosPath) {
    dos::HostEntry h;
    if (dos::hostEntry(dosPath, &h) != dos::Ok) return {};
    std::string text = h.name;
    if (!h.linkTarget.empty()) text += " -> " + h.linkTarget;
    text += "  ";
    text += h.directory ? std::string("<DIR>") : GroupDigits(h.size);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "  %04d-%02d-%02d %02d:%02d:%02d  ", h.year, h.month, h.day, h.hour,
                  h.minute, h.second);
    text += stamp;
    text += h.permissions + " " + h.owner;
    return text;
}
