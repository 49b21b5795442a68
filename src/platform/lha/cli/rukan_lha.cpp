// rukan-lha 'COMMAND': runs one command line through the archiver library in
// the current directory (the drives of RUKAN_HOME) and prints its output.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/lha/lha.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rukan-lha 'COMMAND'\n");
        return 2;
    }
    // The largest buffer a 16-bit size allows: a long listing is not cut.
    std::vector<char> out(0xFFFF);
    std::uint16_t rc = LHA(argv[1], out.data(), static_cast<std::uint16_t>(out.size()));
    std::fputs(out.data(), stdout);
    return rc;
}
