// Fuzz target of the batch runner: the input is C:\FUZZ.BAT, turned into
// its shell script (never run). The file may call itself and another batch.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/exec/exec_internal.h"
#include "support/temp_drives.h"

void fuzzBatch(const std::uint8_t* data, std::size_t size) {
    TempDrivesScope drives;
    std::ofstream(drives.path('C', "FUZZ.BAT"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    drives.makeFile('C', "OTHER.BAT", "echo other > C:\\OUT.TXT\r\nFUZZ\r\n");
    drives.makeFile('C', "IN.TXT", "input");
    std::string script;
    if (!exec::detail::batchScript("C:\\FUZZ.BAT", script)) __builtin_trap();
}
