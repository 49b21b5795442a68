// The file commands' own work, timed inside the process:
//
//   bench_fileops copy DOSDIR NAME DEST      copies the entry NAME of DOSDIR to DEST
//                                            as the Copy command's walk does
//   bench_fileops delete DOSDIR NAME         deletes NAME as the Delete command's walk does
//   bench_fileops tree DOSDRIVE RUNS         median READ and WRITE of the tree dialog
//
// Each prints the median seconds of the work ("copy S", "delete S", "read S",
// "write S"). RUKAN_HOME must map the drives. copy and delete run the very
// hooks of the commands on a walker with the command's set-up; the tree runs
// the real dialog headless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fileops/copy_move.h"
#include "listing/file_window_walker.h"
#include "listing/fname_array.h"
#include "platform/dos/dos.h"
#include "platform/owl/owl.h"
#include "platform/owl/testing.h"
#include "tree/tree_dialog.h"

namespace {

class BenchWindow : public TWalkerWindow {
public:
    TFnameArray& ListingEntries() override { return entries; }
    void ShowCaption(const char*) override {}
    TFnameArray entries;
};

void enter(const char* dosDir) {
    unsigned drives = 0;
    const unsigned drive = static_cast<unsigned>(dosDir[0] & ~0x20) - 'A' + 1;
    if (dos::setdrive(drive, &drives) != 0 || dos::chdir(dosDir) != 0) {
        std::fprintf(stderr, "bench_fileops: cannot enter %s\n", dosDir);
        std::exit(1);
    }
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The walker set-up of the file commands for one selected name.
void setUp(TFileWindowWalker& walker, const char* name, std::uint16_t directoryFlags) {
    unsigned attr = 0;
    dos::getfileattr(name, &attr);
    if (attr & dos::Directory) walker.Setup(name, "*.*", 0x37, directoryFlags);
    else walker.Setup("", name, 0x27, 0);
}

int copy(const char* dir, const char* name, const char* dest) {
    enter(dir);
    BenchWindow window;
    TFileWindowWalker walker(window, 0);
    if (!walker.SetDestination(dest) || !walker.AllocCopyBuffer(CopyBufferSize)) return 1;
    walker.ResetAnswers(1);
    const auto start = std::chrono::steady_clock::now();
    setUp(walker, name, TDirWalker::PreOrder);
    const int r = walker.Run(TDirWalker::HookOf(&TFileWindowWalker::CopyEntry));
    const double s = seconds(start);
    walker.FreeCopyBuffer();
    std::printf("copy %.6f\n", s);
    return r == 0 ? 0 : 1;
}

int remove(const char* dir, const char* name) {
    enter(dir);
    BenchWindow window;
    TFileWindowWalker walker(window, 0);
    walker.followLinks = false;
    walker.ResetAnswers(1);
    const auto start = std::chrono::steady_clock::now();
    setUp(walker, name, TDirWalker::PostOrder);
    const int r = walker.Run(TDirWalker::HookOf(&TFileWindowWalker::DeleteEntry));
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
            auto start = std::chrono::steady_clock::now();
            d.Click(103);  // READ
            reads.push_back(seconds(start));
            start = std::chrono::steady_clock::now();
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

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "copy" && argc == 5) return copy(argv[2], argv[3], argv[4]);
    if (mode == "delete" && argc == 4) return remove(argv[2], argv[3]);
    if (mode == "tree" && argc == 4) return tree(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: bench_fileops copy DOSDIR NAME DEST | delete DOSDIR NAME | tree DOSDRIVE RUNS\n");
    return 2;
}
