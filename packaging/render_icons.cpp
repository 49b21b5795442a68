// Build tool: the program's icon at the sizes of the desktop's icon theme.
//
//   rukan-render-icons DIR SIZE...   writes DIR/<SIZE>x<SIZE>/apps/rukan.png
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/owl/owl.h"
#include "resources/frame_resources.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: rukan-render-icons DIR SIZE...\n");
        return 2;
    }
    RegisterFrameResources();
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::string size2 = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / size2 / "apps";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const std::string file = (dir / "rukan.png").string();
        if (error || !SaveIconImage("ICON_1", size, file.c_str())) {
            std::fprintf(stderr, "rukan-render-icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
