// rukan-lha 'COMMAND': runs one command line through the archiver library in
// the current directory (the drives of RUKAN_HOME) and prints its output.
#include <cstdio>
#include <string>

#include "platform/lha/lha.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rukan-lha 'COMMAND'\n");
        return 2;
    }
    // The whole report: a long listing is not cut.
    std::string out;
    std::uint16_t rc = LHA(argv[1], out);
    std::fputs(out.c_str(), stdout);
    return rc;
}
