// Fuzz target of the tree file: the input is D:\vesmor.dir. The tree dialog
// loads it, rebuilds the path of every line and writes the file again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/dos/dos.h"
#include "platform/owl/testing/driver.h"
#include "support/owl_fixture.h"
#include "support/temp_drives.h"
#include "tree/tree_dialog.h"

void fuzzTreeFile(const std::uint8_t* data, std::size_t size) {
    TestApp();
    TempDrivesScope drives;
    unsigned drivesCount = 0;
    dos::setdrive(4, &drivesCount);
    std::ofstream(drives.path('D', "vesmor.dir"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    char result[dos::PathBufferSize] = {};
    owltest::Script script;
    script.Dialog([](owltest::DialogDriver& d) {
        auto& tree = static_cast<TTreeDialog&>(d.Dialog());
        const int count = tree.list->GetCount();
        for (int i = 0; i < count; ++i) {
            tree.list->SetSelIndex(i);
            if (const char* path = tree.SelectedPath())
                if (std::strlen(path) >= JoinedPathSize) __builtin_trap();
        }
        d.Click(104);  // Write
        d.Click(IDOK);
    });
    TestApp().ExecDialog(new TTreeDialog(nullptr, "DIALOG_1", result));
    if (std::strlen(result) >= sizeof result) __builtin_trap();
}
