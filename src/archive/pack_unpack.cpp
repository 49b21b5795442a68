// Pack and Unpack of a file window: the selection added to an archive in
// commands of five names, and each selected archive extracted with its paths.
#include <string>
#include <vector>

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

void TFileWindow::PackCommand(TMessage&) {
    static const std::string namePrompt = "圧縮ファイル名を指定して下さい。"_sj;
    static const std::string directoryPrompt = "圧縮ファイル先を指定して下さい。"_sj;
    char name[ArchiveNameSize] = "";
    if (RunLineInput(this, "Pack", namePrompt.c_str(), name, sizeof name, PackHistory) != IDOK) return;
    // An empty name would make "DIR\.LZH".
    if (!name[0]) return;
    char directory[dos::PathBufferSize] = "";
    if (!AskDirectory(*this, directory, "Pack", directoryPrompt.c_str(), PackHistory)) return;
    PackTo(JoinedPath(directory, name).c_str());
}

void TFileWindow::PackTo(const char* path) {
    const std::string start = "a " + std::string(path);
    TArchiverFailures failures;
    std::string line = start;
    std::vector<std::string> batch;
    bool stopped = false;
    auto send = [&] {
        std::string report;
        if (!RunArchiver(line, &report, this)) {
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
    ResetSelection();
    while (!stopped && NextSelected(name)) {
        line += " " + std::string(name);
        batch.push_back(name);
        SetCaption(name);
        if (static_cast<int>(batch.size()) >= NamesPerCommand) send();
    }
    if (!stopped && !batch.empty()) send();
    Refresh(FALSE);
    failures.Show(this, "Pack");
}

void TFileWindow::UnpackCommand(TMessage&) {
    static const std::string prompt = "解凍先ディレクトリを指定して下さい。"_sj;
    char directory[dos::PathBufferSize] = "";
    if (!AskDirectory(*this, directory, "Unpack", prompt.c_str(), UnpackHistory)) return;
    const std::string destination = JoinedPath(directory, "");
    TArchiverFailures failures;
    char name[TFname::NameSize];
    ResetSelection();
    while (NextSelected(name)) {
        std::string report;
        if (RunArchiver("x " + std::string(name) + " " + destination, &report, this)) continue;
        if (ArchiverStopped()) break;
        failures.Add(name, report);
    }
    SetCaption(curDir);
    failures.Show(this, "Unpack");
}
