#include "platform/lha/lha.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/lha/archive_file.h"
#include "platform/lha/archive_reader.h"
#include "platform/lha/commands.h"

namespace {

// Copies as much of `text` as fits, ending at a line end when it is cut so
// that a reader never sees half a line.
void copyOut(const std::string& text, char* output, std::uint16_t size) {
    if (!output || size == 0) return;
    std::size_t room = size - 1u;
    std::size_t n = text.size();
    if (n > room) {
        n = room;
        std::size_t lf = text.rfind('\n', n ? n - 1 : 0);
        n = lf == std::string::npos || lf >= room ? 0 : lf + 1;
    }
    std::memcpy(output, text.data(), n);
    output[n] = '\0';
}

}  // namespace

std::uint16_t LHA(const char* command, char* output, std::uint16_t size) {
    std::string report;
    const std::uint16_t status = LHA(command, report);
    copyOut(report, output, size);
    return status;
}

std::uint16_t LHA(const char* command, std::string& report) {
    report.clear();
    int status = 2;
    lha::CommandLine c;
    std::string error;
    if (!command || !lha::parseCommandLine(command, c, error)) {
        report = "Bad command line: " + error + "\n";
    } else {
        switch (c.command) {
        case 'l': status = lha::listCommand(c, report); break;
        case 'e':
        case 'x': status = lha::extractCommand(c, report); break;
        case 'a': status = lha::addCommand(c, report); break;
        case 'd': status = lha::deleteCommand(c, report); break;
        }
    }
    return static_cast<std::uint16_t>(status);
}

bool LHAISARCHIVE(const char* dosPath) {
    int error = 0;
    std::unique_ptr<lha::DosFileInput> in = dosPath ? lha::DosFileInput::open(dosPath, error) : nullptr;
    std::uint64_t offset = 0;
    return in && lha::findFirstHeader(*in, offset);
}

std::uint16_t LHASETBACKGROUNDMODE(std::uint16_t) { return 0; }
