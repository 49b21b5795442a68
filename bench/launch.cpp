// Starting programs never blocks: WinExec of a program that sleeps for a
// minute against one of /bin/true, and a key handled by a file window right
// after each start (the frame stays responsive).
//
//   bench_launch RUNS     median seconds of "true" and "sleep": the WinExec
//                         call, then the key after it
//
// RUKAN_HOME must name a scratch installation. Runs headless
// (QT_QPA_PLATFORM=offscreen). The sleepers it started are ended at the end.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/exec/exec.h"

namespace {

using bench::Clock;
using bench::median;
using bench::seconds;

// The processes this program started that still run: its children.
std::vector<pid_t> children() {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    while (dirent* e = ::readdir(proc)) {
        const pid_t pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == ::getpid())
            found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    bench::FrameApp frameApp(800, 600);
    TFileWindow* window = frameApp.OpenFileWindow("bench_launch");

    std::vector<double> start[2], key[2];
    const char* lines[2] = {"true", "sleep 60"};
    // In batches of one kind, alternating: a start right after another kind
    // would pay for the end of the program before it (a /bin/true ending
    // while the next one starts), which is no cost of its own.
    constexpr int batch = 10;
    for (int r = 0; r < 2 * runs; ++r) {
        const int which = (r / batch) % 2;
        const auto t0 = Clock::now();
        if (WinExec(lines[which], SW_SHOWNORMAL) <= 31) {
            std::fprintf(stderr, "bench_launch: cannot start %s\n", lines[which]);
            return 1;
        }
        const auto t1 = Clock::now();
        owltest::PressKey(window, r % 4 < 2 ? VK_DOWN : VK_UP);
        owltest::ProcessEvents();
        const auto t2 = Clock::now();
        start[which].push_back(seconds(t0, t1));
        key[which].push_back(seconds(t1, t2));
    }
    const std::size_t sleeping = children().size();
    for (pid_t pid : children()) ::kill(pid, SIGTERM);
    std::printf("true %.9f %.9f\nsleep %.9f %.9f\nsleeping %zu\n", median(start[0]), median(key[0]),
                median(start[1]), median(key[1]), sleeping);
    return 0;
}
