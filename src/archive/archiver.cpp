#include "archive/archiver.h"

#include "fileops/file_command.h"
#include "platform/lha/lha.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

namespace {

constexpr std::size_t ShownLines = 12;
const char* const doneMarks[] = {"  extracted", "  deleted"};

// The name of a line "NAME  extracted" (or deleted), "" for any other line.
std::string doneName(const std::string& line) {
    for (const char* mark : doneMarks) {
        const std::string tail = mark;
        if (line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
            return line.substr(0, line.size() - tail.size());
    }
    return "";
}

template <typename F>
void forEachLine(const std::string& text, F f) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        f(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

namespace {

TWindow* progressWindow = nullptr;
bool stopped = false;

int showProgress(const char* member, int percent) {
    progressWindow->SetCaption((std::string(member) + " " + std::to_string(percent) + "%").c_str());
    if (KeyDown(VK_ESCAPE)) stopped = true;
    return stopped ? 1 : 0;
}

}  // namespace

bool RunArchiver(const std::string& command, std::string* report, TWindow* progress) {
    std::string text;
    stopped = false;
    progressWindow = progress;
    LHASETPROGRESS(progress ? showProgress : nullptr);
    const bool done = LHA(command.c_str(), text) == 0;
    LHASETPROGRESS(nullptr);
    progressWindow = nullptr;
    if (report) *report = std::move(text);
    return done;
}

bool ArchiverStopped() { return stopped; }

std::vector<std::string> NamesDone(const std::string& report) {
    std::vector<std::string> names;
    forEachLine(report, [&](const std::string& line) {
        std::string name = doneName(line);
        if (!name.empty()) names.push_back(std::move(name));
    });
    return names;
}

void TArchiverFailures::Add(const std::string& subject, const std::string& report) {
    std::string why;
    forEachLine(report, [&](const std::string& line) {
        if (line.empty() || !doneName(line).empty()) return;
        if (!why.empty()) why += "; ";
        why += line;
    });
    lines_.push_back(why.empty() ? subject : subject + ": " + why);
}

void TArchiverFailures::Show(HWND owner, const char* caption) const {
    if (lines_.empty()) return;
    std::string text = "次のファイルは処理できませんでした。"_sj;
    for (std::size_t i = 0; i < lines_.size() && i < ShownLines; ++i) text += "\n" + lines_[i];
    if (lines_.size() > ShownLines)
        text += "\n" + sjis::fromUtf8("ほか " + std::to_string(lines_.size() - ShownLines) + " 件");
    MessageBox(owner, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}
