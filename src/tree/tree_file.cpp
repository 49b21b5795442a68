// The tree file "%c:\vesmor.dir": one line "%02d %s" per tree line, the
// depth and the directory's full path, in DOS text mode (CR LF on disk).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "listing/path_helpers.h"
#include "tree/tree_dialog.h"

namespace {

// A line of the file is formatted in 80 bytes: depth, space, path, newline.
constexpr std::size_t FileLineSize = 80;
constexpr std::size_t MaxFilePath = FileLineSize - 5;  // 75

// Reads one line of any length; false at the end of the file. The newline
// is dropped, and a CR left by a file written in binary mode with it; a
// line longer than `limit` comes back as `tooLong`.
bool readLine(std::FILE* f, std::string& line, std::size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() < limit + 1) line.push_back(static_cast<char>(c));
        else tooLong = true;
    }
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > limit) tooLong = true;
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The lists of drives whose tree file could not be written (the root of the
// host's "/" is not the user's to write), by drive letter, for the run.
std::map<char, std::vector<std::string>>& keptTrees() {
    static std::map<char, std::vector<std::string>> trees;
    return trees;
}

// "DD " and at least one character of path.
bool wellFormed(const std::string& line) {
    return line.size() >= 4 && isDigit(line[0]) && isDigit(line[1]) && line[2] == ' ';
}

}  // namespace

void TTreeDialog::LoadTree() {
    char name[16];
    TreeFileName(name);
    const auto kept = keptTrees().find(name[0]);
    if (kept != keptTrees().end()) {
        for (const std::string& line : kept->second) list->AddString(line.c_str());
        return;
    }
    std::FILE* f = dos::fopen(name, "r");
    std::string line;
    bool tooLong = false;
    // The root line: the path of the first line, taken as it is. Without a
    // usable first line the file is no tree file, and the drive is walked.
    if (f && readLine(f, line, FileLineSize - 1, tooLong) && !tooLong && wellFormed(line) &&
        line.size() - 3 < static_cast<std::size_t>(dos::PathBufferSize)) {
        AddTreeLine(line.c_str() + 3, 0);
        while (readLine(f, line, FileLineSize - 1, tooLong)) {
            // Lines the writer never makes (too short or long, no depth, a
            // second root) are passed over: the loader must survive any file.
            if (tooLong || !wellFormed(line)) continue;
            const int depth = (line[0] - '0') * 10 + (line[1] - '0');
            if (depth < 1) continue;
            const char* base = BaseName(line.c_str() + 3);
            if (!*base) continue;
            AddTreeLine(base, depth);
        }
    } else {
        list->ClearList();
        AddRootLine();
        WalkDrive();
    }
    if (f) std::fclose(f);
}

void TTreeDialog::SaveTree() {
    char name[16];
    TreeFileName(name);
    // A pending file: the tree file on disk is the old one or the new one,
    // never half of it, whatever stops the program.
    std::FILE* f = dos::fopenPending(name, "w");
    if (!f) {
        KeepTree(name[0]);
        return;
    }
    // The ancestors of the current line with their paths, shallowest first:
    // each line's path is its nearest shallower ancestor's joined with its
    // name, so one pass down the list builds them all.
    struct Ancestor {
        int depth;
        std::string path;
        bool written;
    };
    std::vector<Ancestor> ancestors;
    char line[LineSize];
    char path[JoinedPathSize];
    bool failed = false;
    const int count = list->GetCount();
    for (int i = 0; i < count; ++i) {
        if (list->GetStringLen(i) >= LineSize || list->GetString(line, i) < 0) continue;
        const int d = LineDepth(line);
        const char* text = line + 2 * d;
        while (*text == ' ') ++text;
        while (!ancestors.empty() && ancestors.back().depth >= d) ancestors.pop_back();
        bool fits;
        if (ancestors.empty()) {
            fits = std::strlen(text) < sizeof path;
            if (fits) std::strcpy(path, text);
        } else {
            fits = ancestors.back().written && JoinPath(ancestors.back().path.c_str(), text, path, sizeof path);
        }
        // A path the file's line cannot hold is left out, and with it the
        // directories below it, whose paths are longer still.
        if (!fits || std::strlen(path) > MaxFilePath) {
            ancestors.push_back({d, std::string(), false});
            continue;
        }
        ancestors.push_back({d, path, true});
        if (std::fprintf(f, "%02d %s\n", d, path) < 0) failed = true;
    }
    if (failed) {
        std::fclose(f);  // the old file stays; nothing half-written takes its name
        KeepTree(name[0]);
        return;
    }
    if (dos::fcommit(f) != 0) {
        KeepTree(name[0]);
        return;
    }
    keptTrees().erase(name[0]);
}

void TTreeDialog::KeepTree(char drive) {
    std::vector<std::string>& lines = keptTrees()[drive];
    lines.clear();
    char line[LineSize];
    const int count = list->GetCount();
    for (int i = 0; i < count; ++i)
        if (list->GetStringLen(i) < LineSize && list->GetString(line, i) >= 0) lines.emplace_back(line);
}
