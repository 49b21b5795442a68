// Fuzz target of the viewer's text loader: the input's first two bytes are
// the page width and the tab width (as signed numbers, as rukan.ini may hold
// them), the rest is the file. The folded file is paged through line by
// line, to its end and back.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "settings/settings.h"
#include "platform/memory/global_memory.h"
#include "support/temp_drives.h"
#include "viewer/viewer_window.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

void fuzzTextLoader(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    Settings.pagerWidth = static_cast<std::int8_t>(data[0]);
    Settings.tabWidth = static_cast<std::int8_t>(data[1]);
    TempDrivesScope drives;
    std::ofstream(drives.path('C', "F.TXT"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));

    TViewerWindow viewer(nullptr, "C:\\F.TXT", GlobalAlloc(GMEM_MOVEABLE, TViewerWindow::BlockSize));
    // As the window's creation does: the first stretch folded, the block unlocked.
    const std::int32_t length = viewer.LoadText();
    check(length >= 0);
    viewer.textLength = static_cast<std::uint32_t>(length);
    GlobalUnlock(viewer.textBlock);
    viewer.text = nullptr;
    viewer.textLimit = nullptr;
    viewer.rows = 3;

    // Down the whole file a line at a time: every step moves on, and there
    // are never more lines than bytes.
    const std::uint64_t first = viewer.TopOffset();  // after a byte order mark
    std::uint64_t last = first;
    std::size_t steps = 0;
    while (viewer.LineBelow(1)) {
        viewer.TopDown(1);
        check(viewer.TopOffset() > last && viewer.TopOffset() <= size && ++steps <= size);
        last = viewer.TopOffset();
    }
    // From the last page back to the first line.
    viewer.LastPage();
    viewer.TopUp(static_cast<std::int32_t>(size) + 2);
    check(viewer.TopOffset() == first);
    viewer.LastPage();
    viewer.FirstPage();
    check(viewer.TopOffset() == first && viewer.topLine == 1);
}
