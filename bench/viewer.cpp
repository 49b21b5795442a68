// Paging costs the same everywhere in the text: Right (a page on, handled and
// painted) at the start of the largest text the viewer holds against at its
// end.
//
//   bench_viewer KEYS     median seconds per key: "start" from the first
//                         page, "end" from the page before the last
//
// RUKAN_HOME must name a scratch installation. Runs headless
// (QT_QPA_PLATFORM=offscreen).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settings.h"
#include "bench_support.h"
#include "platform/memory/global_memory.h"
#include "viewer/viewer_window.h"

namespace {

using bench::Clock;
using bench::median;
using bench::seconds;

// More text than the block holds: the viewer keeps its first 63,487 bytes.
void writeText(const char* path) {
    std::string text;
    for (int i = 0; text.size() < 100000; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%06d %.*s\r\n", i, 20 + i % 50,
                      "the quick brown fox jumps over the lazy dog, again and again and again");
        text += line;
    }
    const dos::HFILE f = dos::_lcreat(path, 0);
    dos::_lwrite(f, text.data(), static_cast<unsigned>(text.size()));
    dos::_lclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    const int keys = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    bench::FrameApp frameApp(1000, 800);
    frameApp.OpenFileWindow("bench_viewer");  // makes the display font

    writeText("C:\\BIG.TXT");
    Settings.pagerWidth = 80;
    Settings.tabWidth = 4;
    auto* viewer = new TViewerWindow(frameApp.frame, "C:\\BIG.TXT", GlobalAlloc(GMEM_MOVEABLE, TViewerWindow::BlockSize));
    viewer->Attr.W = 900;
    viewer->Attr.H = 600;
    if (!frameApp.app.MakeWindow(viewer) || viewer->failed || viewer->rows < 2) {
        std::fprintf(stderr, "bench_viewer: no viewer\n");
        return 1;
    }
    owltest::Grab(viewer);
    // The page before the last: Right from there still pages on.
    SendMessage(viewer, WM_KEYDOWN, VK_HOME);
    owltest::SetKeyState(VK_SHIFT, true);
    SendMessage(viewer, WM_KEYDOWN, VK_HOME);
    owltest::SetKeyState(VK_SHIFT, false);
    SendMessage(viewer, WM_KEYDOWN, VK_LEFT);
    const std::uint32_t endPos = viewer->topPos;
    const std::int32_t endLine = viewer->topLine;

    std::vector<double> at[2];
    constexpr int batch = 20;
    for (int b = 0; b < std::max(1, keys / batch); ++b) {
        for (int which = 0; which < 2; ++which) {
            const auto t0 = Clock::now();
            for (int k = 0; k < batch; ++k) {
                viewer->topPos = which ? endPos : 0;
                viewer->topLine = which ? endLine : 1;
                SendMessage(viewer, WM_KEYDOWN, VK_RIGHT);
                UpdateWindow(viewer);
            }
            at[which].push_back(seconds(t0, Clock::now()) / batch);
        }
    }
    std::printf("start %.9f\nend %.9f\nlines %u\nbytes %u\nrows %d\n", median(at[0]), median(at[1]),
                viewer->lineCount, viewer->textLength, viewer->rows);
    return 0;
}
