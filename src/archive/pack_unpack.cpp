#include <string>
#include <vector>

#include "archive/pack_unpack.h"

#include "archive/archiver.h"
#include "dialogs/line_input_dialog.h"
#include "listing/file_window.h"
#include "listing/path_helpers.h"
#include "platform/dos/dos.h"
#include "platform/text/sjis.h"
#include "tree/ask_directory.h"

using sjis::operator""_sj;

namespace {

constexpr int NamesPerCommand = 5;
constexpr int PackHistory = 6;
constexpr int UnpackHistory = 7;
constexpr int ArchiveNameSize = 9;  // 8 characters

}  // namespace

void PackCommand(TFileWindow& window) {
    static const std::string namePrompt = "圧縮ファイル名を指定して下さい。"_sj;
    static const std::string directoryPrompt = "圧縮ファイル先を指定して下さい。"_sj;
    char name[ArchiveNameSize] = "";
    if (RunLineInput(&window, "Pack", namePrompt.c_str(), name, sizeof name, PackHistory) != IDOK) return;
    // An empty name would make "DIR\.LZH".
    if (!name[0]) return;
    char directory[dos::PathBufferSize] = "";
    if (!AskDirectory(window, directory, "Pack", directoryPrompt.c_str(), PackHistory)) return;
    PackSelectionTo(window, JoinedPath(directory, name).c_str());
}

void PackSelectionTo(TFileWindow& window, const char* path) {
    const std::string start = "a " + std::string(path);
    TArchiverFailures failures;
    std::string line = start;
    std::vector<std::string> batch;
    bool stopped = false;
    auto send = [&] {
        std::string report;
        if (!RunArchiver(line, &report, &window)) {
            stopped = ArchiverStopped();
            if (stopped) return;
            std::string names;
            for (const std::string& n : batch) names += (names.empty() ? "" : " ") + n;
            failures.Add(names, report);
        }
        line = start;
        batch.clear();
    };
    char name[TFname::NameSize];
    window.ResetSelection();
    while (!stopped && window.NextSelected(name)) {
        line += " " + std::string(name);
        batch.push_back(name);
        window.SetCaption(name);
        if (static_cast<int>(batch.size()) >= NamesPerCommand) send();
    }
    if (!stopped && !batch.empty()) send();
    window.Refresh(FALSE);
    failures.Show(&window, "Pack");
}

void UnpackCommand(TFileWindow& window) {
    static const std::string prompt = "解凍先ディレクトリを指定して下さい。"_sj;
    char directory[dos::PathBufferSize] = "";
    if (!AskDirectory(window, directory, "Unpack", prompt.c_str(), UnpackHistory)) return;
    const std::string destination = JoinedPath(directory, "");
    TArchiverFailures failures;
    char name[TFname::NameSize];
    window.ResetSelection();
    while (window.NextSelected(name)) {
        std::string report;
        if (RunArchiver("x " + std::string(name) + " " + destination, &report, &window)) continue;
        if (ArchiverStopped()) break;
        failures.Add(name, report);
    }
    window.SetCaption(window.curDir);
    failures.Show(&window, "Unpack");
}
