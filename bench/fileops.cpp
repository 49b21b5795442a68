// The file commands' own work, timed inside the process:
//
//   bench_fileops copy DOSDIR NAME DEST      copies the entry NAME of DOSDIR to DEST
//                                            as the Copy command's walk does
//   bench_fileops delete DOSDIR NAME         deletes NAME as the Delete command's walk does
//   bench_fileops tree DOSDRIVE RUNS         median READ and WRITE of the tree dialog
//   bench_fileops marked KEY DOSDIR [DEST]   marks every entry of a file window on
//                                            DOSDIR and presses D (delete), C (copy
//                                            to DEST) or M (move to DEST), answering
//                                            the questions
//
// Each prints the median seconds of the work ("copy S", "delete S", "read S",
// "write S", "marked S"). RUKAN_HOME must map the drives. copy and delete run the very
// hooks of the commands on a walker with the command's set-up; the tree runs
// the real dialog headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "fileops/command_walker.h"
#include "fileops/copy_move.h"
#include "tree/tree_dialog.h"

namespace {

using bench::Clock;
using bench::median;
using bench::seconds;

void enter(const char* dosDir) { bench::enter("bench_fileops", dosDir); }

// The walker set-up of the file commands for one selected name.
void setUp(TCommandWalker& walker, const char* name, std::uint16_t directoryFlags) {
    unsigned attr = 0;
    dos::getfileattr(name, &attr);
    if (attr & dos::Directory) walker.Setup(name, "*.*", 0x37, directoryFlags);
    else walker.Setup("", name, 0x27, 0);
}

int copy(const char* dir, const char* name, const char* dest) {
    enter(dir);
    bench::ListingWindow window;
    TCommandWalker walker(window, 0);
    if (!walker.SetDestination(dest) || !walker.AllocCopyBuffer(CopyBufferSize)) return 1;
    walker.ResetAnswers(1);
    const auto start = Clock::now();
    setUp(walker, name, TDirWalker::PreOrder);
    const int r = walker.Run(TDirWalker::HookOf(&TCommandWalker::CopyEntry));
    const double s = seconds(start);
    walker.FreeCopyBuffer();
    std::printf("copy %.6f\n", s);
    return r == 0 ? 0 : 1;
}

int remove(const char* dir, const char* name) {
    enter(dir);
    bench::ListingWindow window;
    TCommandWalker walker(window, 0);
    walker.followLinks = false;
    walker.ResetAnswers(1);
    const auto start = Clock::now();
    setUp(walker, name, TDirWalker::PostOrder);
    const int r = walker.Run(TDirWalker::HookOf(&TCommandWalker::DeleteEntry));
    std::printf("delete %.6f\n", seconds(start));
    return r == 0 ? 0 : 1;
}

int tree(const char* drive, int runs) {
    enter(drive);
    TApplication app("RUKAN");
    std::vector<double> reads, writes;
    int lines = 0;
    for (int r = 0; r < runs; ++r) {
        owltest::Script script;
        script.Dialog([&](owltest::DialogDriver& d) {
            auto start = Clock::now();
            d.Click(103);  // READ
            reads.push_back(seconds(start));
            start = Clock::now();
            d.Click(104);  // WRITE
            writes.push_back(seconds(start));
            lines = static_cast<TTreeDialog&>(d.Dialog()).list->GetCount();
            d.Click(IDCANCEL);
        });
        char result[81];
        app.ExecDialog(new TTreeDialog(nullptr, "DIALOG_1", result));
    }
    std::printf("lines %d\nread %.6f\nwrite %.6f\n", lines, median(reads), median(writes));
    return 0;
}

// The whole command as the user runs it, from the key to the refreshed window.
int marked(const char* key, const char* dir, const char* dest) {
    enter(dir);
    bench::FrameApp app(800, 600);
    TFileWindow* w = app.OpenFileWindow("bench_fileops");
    int n = 0;
    for (std::int32_t i = 0; i < w->count; ++i) {
        TFname& e = w->entries.at(i);
        if (std::string(e.name) != "." && std::string(e.name) != "..") {
            e.attr |= TFname::Marked;
            ++n;
        }
    }
    owltest::Script script;
    if (key[0] == 'D') {
        script.MessageBox(IDOK);
    } else {
        const std::string to = dest ? dest : "";
        script.Dialog([to](owltest::DialogDriver& d) {
            d.SetText(ID_INPUT, to.c_str());
            d.Click(IDOK);
        });
    }
    const auto start = Clock::now();
    owltest::PressKey(w, key[0]);
    const double s = seconds(start);
    std::printf("marked %.6f %d\n", s, n);
    return script.Errors().empty() && script.Pending() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "copy" && argc == 5) return copy(argv[2], argv[3], argv[4]);
    if (mode == "delete" && argc == 4) return remove(argv[2], argv[3]);
    if (mode == "tree" && argc == 4) return tree(argv[2], std::atoi(argv[3]));
    if (mode == "marked" && (argc == 4 || argc == 5)) return marked(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    std::fprintf(stderr,
                 "usage: bench_fileops copy DOSDIR NAME DEST | delete DOSDIR NAME | tree DOSDRIVE RUNS"
                 " | marked D|C|M DOSDIR [DEST]\n");
    return 2;
}
