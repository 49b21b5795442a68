// Fuzz target of the viewer's text loader: the input's first two bytes are
// the page width and the tab width (as signed numbers, as rukan.ini may hold
// them), the rest is the file. The loaded text is paged through line by line,
// forwards and back.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "app/settings.h"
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
    const std::int32_t length = viewer.LoadText();
    check(length >= 0 && length <= static_cast<std::int32_t>(TViewerWindow::LimitOffset));
    viewer.textLength = static_cast<std::uint32_t>(length);
    viewer.topPos = 0;

    // Every stored line fits the row Paint formats it into.
    const std::size_t capacity = static_cast<std::size_t>(viewer.pagerWidth) + viewer.tabWidth + 2;
    std::vector<char> line(capacity + 1);
    std::uint32_t lines = 0;
    for (bool ended = false; !ended; ++lines) {
        check(lines <= viewer.lineCount);
        std::size_t width = 0;
        for (std::uint32_t p = viewer.topPos; p <= viewer.textLength && viewer.text[p] != '\0'; ++p)
            width += viewer.text[p] == '\t' ? viewer.tabWidth : 1;
        check(width < capacity);
        ended = viewer.FormatLine(viewer.topPos, line.data(), capacity);
        const std::uint32_t before = viewer.topPos;
        viewer.LinesForward(1);
        if (!ended) check(viewer.topPos > before);
    }
    check(lines == viewer.lineCount);
    // Back from the last line to the first, one line at a time.
    std::uint32_t last = viewer.textLength;
    while (last > 0 && viewer.text[last - 1] != '\0') --last;
    viewer.topPos = last;
    std::uint32_t back = 0;
    while (viewer.LinesBack(1) == 1) check(++back < lines);
    check(viewer.topPos == 0 && back == lines - 1);
}
