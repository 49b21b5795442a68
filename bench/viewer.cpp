// The viewer's costs. Paging costs the same everywhere in the text: Right (a
// page on, handled and painted) near the start of a text against near its
// end. And the last page of a 1 GiB file comes as fast as that of a 64 KiB
// one: Shift+Home (handled and painted) from the first page.
//
//   bench_viewer KEYS [DRIVE]   median seconds per key: "start" from the
//                               first page, "end" from the page before the
//                               last; with DRIVE (a letter whose folder may
//                               take a 1 GiB file), "end64k" and "end1g"
//
// RUKAN_HOME must name a scratch installation. Runs headless
// (QT_QPA_PLATFORM=offscreen).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "bench_support.h"
#include "platform/memory/global_memory.h"
#include "viewer/viewer_window.h"

namespace {

using bench::Clock;
using bench::median;
using bench::seconds;

// Numbered lines of 30 to 80 characters, repeated up to `bytes`.
void writeText(const std::string& path, unsigned long long bytes) {
    std::string text;
    for (int i = 0; text.size() < std::min<unsigned long long>(bytes, 1 << 20); ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%06d %.*s\r\n", i, 20 + i % 50,
                      "the quick brown fox jumps over the lazy dog, again and again and again");
        text += line;
    }
    const dos::HFILE f = dos::_lcreat(path.c_str(), 0);
    for (unsigned long long written = 0; written < bytes;) {
        const unsigned n = static_cast<unsigned>(std::min<unsigned long long>(text.size(), bytes - written));
        if (dos::_lwrite(f, text.data(), n) != n) {
            std::fprintf(stderr, "bench_viewer: cannot write %s\n", path.c_str());
            std::exit(1);
        }
        written += n;
    }
    dos::_lclose(f);
}

TViewerWindow* openViewer(bench::FrameApp& frameApp, const std::string& path) {
    auto* viewer = new TViewerWindow(frameApp.frame, path.c_str(), GlobalAlloc(GMEM_MOVEABLE, TViewerWindow::BlockSize));
    viewer->Attr.W = 900;
    viewer->Attr.H = 600;
    if (!frameApp.app.MakeWindow(viewer) || viewer->failed || viewer->rows < 2) {
        std::fprintf(stderr, "bench_viewer: no viewer of %s\n", path.c_str());
        std::exit(1);
    }
    owltest::Grab(viewer);
    return viewer;
}

void shiftHome(TViewerWindow* viewer) {
    owltest::SetKeyState(VK_SHIFT, true);
    SendMessage(viewer, WM_KEYDOWN, VK_HOME);
    owltest::SetKeyState(VK_SHIFT, false);
}

// Median seconds of Shift+Home from the first page, painted.
double endKey(TViewerWindow* viewer, int keys) {
    std::vector<double> times;
    for (int k = 0; k < keys; ++k) {
        SendMessage(viewer, WM_KEYDOWN, VK_HOME);
        UpdateWindow(viewer);
        const auto t0 = Clock::now();
        shiftHome(viewer);
        UpdateWindow(viewer);
        times.push_back(seconds(t0, Clock::now()));
    }
    return median(times);
}

}  // namespace

int main(int argc, char** argv) {
    const int keys = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const char drive = argc > 2 ? argv[2][0] : '\0';
    bench::FrameApp frameApp(1000, 800);
    frameApp.OpenFileWindow("bench_viewer");  // makes the display font
    Settings.pagerWidth = 80;
    Settings.tabWidth = 4;

    writeText("C:\\BIG.TXT", 100000);
    TViewerWindow* viewer = openViewer(frameApp, "C:\\BIG.TXT");
    // The page before the last: Right from there still pages on.
    SendMessage(viewer, WM_KEYDOWN, VK_HOME);
    shiftHome(viewer);
    SendMessage(viewer, WM_KEYDOWN, VK_LEFT);
    const std::uint64_t endOffset = viewer->TopOffset();

    std::vector<double> at[2];
    constexpr int batch = 20;
    for (int b = 0; b < std::max(1, keys / batch); ++b) {
        for (int which = 0; which < 2; ++which) {
            std::vector<double> batchTimes;
            for (int k = 0; k < batch; ++k) {
                // Back to where the key starts, untimed.
                if (which) {
                    shiftHome(viewer);
                    SendMessage(viewer, WM_KEYDOWN, VK_LEFT);
                } else {
                    SendMessage(viewer, WM_KEYDOWN, VK_HOME);
                }
                const auto t0 = Clock::now();
                SendMessage(viewer, WM_KEYDOWN, VK_RIGHT);
                UpdateWindow(viewer);
                batchTimes.push_back(seconds(t0, Clock::now()));
            }
            at[which].push_back(median(batchTimes));
        }
    }
    std::printf("start %.9f\nend %.9f\nlines %u\nbytes 100000\nrows %d\nendoffset %llu\n", median(at[0]),
                median(at[1]), viewer->lineCount, viewer->rows, static_cast<unsigned long long>(endOffset));
    if (!drive) return 0;

    const std::string small = std::string(1, drive) + ":\\K64.TXT", huge = std::string(1, drive) + ":\\G1.TXT";
    writeText(small, 64ULL << 10);
    writeText(huge, 1ULL << 30);
    TViewerWindow* smallViewer = openViewer(frameApp, small);
    TViewerWindow* hugeViewer = openViewer(frameApp, huge);
    const int endKeys = std::max(5, keys / 10);
    // Alternating rounds, so that both see the same machine.
    std::vector<double> small64k, huge1g;
    for (int round = 0; round < 5; ++round) {
        small64k.push_back(endKey(smallViewer, endKeys));
        huge1g.push_back(endKey(hugeViewer, endKeys));
    }
    std::printf("end64k %.9f\nend1g %.9f\n", median(small64k), median(huge1g));
    return 0;
}
