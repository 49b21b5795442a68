// Windows programs that command lines and settings name ("NOTEPAD", the
// default editor) and what stands for them on a Linux desktop.
#include "platform/exec/exec_internal.h"

#include <cstdlib>

namespace exec::detail {

namespace {

enum class Kind {
    TextEditor,  // the desktop's opener with the file; else $VISUAL/$EDITOR in a terminal
    Opener,      // the desktop's opener with the file
    Terminal,    // a terminal in the current directory
    FirstOf,     // the first of `programs` found on PATH
};

struct WellKnown {
    const char* name;
    Kind kind;
    const char* programs;  // blank-separated, for FirstOf
};

const WellKnown table[] = {
    {"NOTEPAD", Kind::TextEditor, ""},
    {"WRITE", Kind::Opener, ""},
    {"PBRUSH", Kind::Opener, ""},
    {"COMMAND", Kind::Terminal, ""},
    {"CALC", Kind::FirstOf, "gnome-calculator kcalc galculator xcalc"},
};

std::vector<std::string> blankSeparated(const std::string& s) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        std::size_t end = i;
        while (end < s.size() && s[end] != ' ' && s[end] != '\t')
            ++end;
        if (end > i)
            words.push_back(s.substr(i, end - i));
        i = end;
    }
    return words;
}

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// xdg-open, when there is a desktop for it to open things on.
std::string desktopOpener() {
    if (environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty())
        return {};
    return findOnPath("xdg-open");
}

std::string terminal() {
    for (const std::string& name : {environment("TERMINAL"), std::string("x-terminal-emulator"), std::string("xterm")}) {
        const std::string path = findOnPath(name);
        if (!path.empty())
            return path;
    }
    return {};
}

}  // namespace

bool wellKnownProgram(const std::string& name, const std::vector<std::string>& args,
                      std::vector<std::string>& argv) {
    const WellKnown* entry = nullptr;
    for (const WellKnown& w : table) {
        if (name == w.name)
            entry = &w;
    }
    if (!entry)
        return false;
    argv.clear();
    switch (entry->kind) {
    case Kind::TextEditor:
    case Kind::Opener: {
        // The opener takes one file; without one there is nothing to open.
        const std::string opener = desktopOpener();
        if (!opener.empty() && !args.empty()) {
            argv = {opener, args.front()};
            break;
        }
        if (entry->kind == Kind::Opener)
            break;
        const std::string term = terminal();
        if (term.empty())
            break;
        std::string editor = environment("VISUAL");
        if (editor.empty())
            editor = environment("EDITOR");
        if (editor.empty())
            editor = "vi";
        argv = {term, "-e"};
        for (const std::string& w : blankSeparated(editor))
            argv.push_back(w);
        argv.insert(argv.end(), args.begin(), args.end());
        break;
    }
    case Kind::Terminal: {
        const std::string term = terminal();
        if (!term.empty())
            argv = {term};
        break;
    }
    case Kind::FirstOf:
        for (const std::string& program : blankSeparated(entry->programs)) {
            const std::string path = findOnPath(program);
            if (!path.empty()) {
                argv = {path};
                argv.insert(argv.end(), args.begin(), args.end());
                break;
            }
        }
        break;
    }
    return true;
}

}  // namespace exec::detail
