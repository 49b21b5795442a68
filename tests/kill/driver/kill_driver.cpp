// The program the kill tests start and kill -9 in the middle of one
// operation: RUKAN's own code doing what a command does, on the drives of
// RUKAN_HOME (set by the test), headless.
//
//   kill_driver move DIR NAME DEST   move DIR\NAME to DEST through the file window
//   kill_driver pack ARCHIVE FILE    the archiver's "a"
//   kill_driver ini                  rukan.ini rewritten over and over
//   kill_driver history              RUKAN.HIS saved over and over
//   kill_driver tree                 the tree dialog's READ and WRITE over and over
//   kill_driver tree-once            the same, once
#include <cstdio>
#include <cstring>
#include <string>

#include "settings/history_store.h"
#include "app/main_frame.h"
#include "fileops/copy_move.h"
#include "listing/file_window.h"
#include "platform/dos/dos.h"
#include "platform/lha/lha.h"
#include "platform/owl/owl.h"
#include "platform/owl/testing/driver.h"
#include "platform/profile/profile.h"
#include "resources/frame_resources.h"
#include "app/file_window_commands.h"
#include "tree/tree_dialog.h"

namespace {

TApplication& app() {
    static TApplication* a = [] {
        auto* made = new TApplication("RUKAN");
        RegisterFrameResources();
        MakeSharedDrawingResources();
        RegisterFileWindowCommands();
        return made;
    }();
    return *a;
}

int move(const char* dir, const char* name, const char* dest) {
    app();
    unsigned n = 0;
    if (dos::setdrive(static_cast<unsigned>(dir[0] & ~0x20) - 64, &n) != 0 || dos::chdir(dir) != 0) return 2;
    auto* frame = new TMainFrame("RUKAN");
    if (!app().MakeWindow(frame)) return 2;
    frame->Show(SW_SHOWNORMAL);
    owltest::ProcessEvents();
    auto* window = dynamic_cast<TFileWindow*>(owltest::ActiveMdiChild(frame));
    if (!window) return 2;
    window->Refresh(FALSE);
    owltest::ProcessEvents();
    for (std::int32_t i = 0; i < window->count; ++i)
        if (std::strcmp(window->entries.at(i).name, name) == 0) window->cursor = i;
    MoveSelectionTo(*window, dest);
    return 0;
}

// Every generation writes one letter all through a long value.
int ini() {
    for (unsigned g = 0;; ++g) {
        const std::string value(40000, static_cast<char>('a' + g % 26));
        WritePrivateProfileString("Kill", "Value", value.c_str(), "rukan.ini");
    }
}

// Every generation puts its own line at the top of all eight lists.
int history() {
    THistoryStore store;
    for (unsigned g = 0;; ++g) {
        const std::string line = "generation " + std::to_string(g);
        for (int list = 0; list < THistoryStore::Lists; ++list) store.addLine(list, line.c_str());
        store.saveHistory();
    }
}

int tree(bool once) {
    app();
    unsigned n = 0;
    if (dos::setdrive(4, &n) != 0) return 2;
    do {
        owltest::Script script;
        script.Dialog([](owltest::DialogDriver& d) {
            d.Click(103);  // READ
            d.Click(104);  // WRITE
            d.Click(IDCANCEL);
        });
        char result[81] = "";
        app().ExecDialog(new TTreeDialog(nullptr, "DIALOG_1", result));
    } while (!once);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string op = argc > 1 ? argv[1] : "";
    if (op == "move" && argc == 5) return move(argv[2], argv[3], argv[4]);
    if (op == "pack" && argc == 4) {
        char out[1024];
        return LHA(("a " + std::string(argv[2]) + " " + argv[3]).c_str(), out, sizeof out);
    }
    if (op == "ini") return ini();
    if (op == "history") return history();
    if (op == "tree" || op == "tree-once") return tree(op == "tree-once");
    std::fprintf(stderr, "kill_driver: unknown operation\n");
    return 2;
}
