#include "platform/lha/command_line.h"

#include "platform/text/sjis.h"

namespace lha {
namespace {

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        std::string w;
        bool quoted = false;
        while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
            std::size_t n = sjis::charLength(text, i);
            if (n == 1 && text[i] == '"') {
                quoted = !quoted;
                ++i;
                continue;
            }
            w.append(text, i, n);
            i += n;
        }
        out.push_back(w);
    }
    return out;
}

bool endsWithSeparator(const std::string& w) {
    if (w.empty()) return false;
    std::size_t last = sjis::findLast(w, '\\');
    if (last != std::string::npos && last == w.size() - 1) return true;
    return w.size() == 2 && w[1] == ':';
}

}  // namespace

bool parseCommandLine(const std::string& text, CommandLine& out, std::string& error) {
    out = CommandLine{};
    std::vector<std::string> w = words(text);
    if (w.empty()) {
        error = "no command";
        return false;
    }
    std::string cmd = w[0];
    if (cmd.size() != 1 || std::string("ldeaxLDEAX").find(cmd[0]) == std::string::npos) {
        error = "unknown command";
        return false;
    }
    out.command = static_cast<char>(cmd[0] | 0x20);
    std::size_t i = 1;
    while (i < w.size() && w[i].size() > 1 && w[i][0] == '-') out.switches.push_back(w[i++].substr(1));
    if (i >= w.size()) {
        error = "no archive";
        return false;
    }
    out.archive = w[i++];
    for (; i < w.size(); ++i) {
        if ((out.command == 'e' || out.command == 'x') && out.directory.empty() && out.names.empty() &&
            endsWithSeparator(w[i])) {
            out.directory = w[i];
            continue;
        }
        out.names.push_back(w[i]);
    }
    if ((out.command == 'a' || out.command == 'd') && out.names.empty()) {
        error = "no file names";
        return false;
    }
    return true;
}

std::string withArchiveExtension(const std::string& archive) {
    std::size_t slash = sjis::findLast(archive, '\\');
    std::size_t start = slash == std::string::npos ? (archive.size() >= 2 && archive[1] == ':' ? 2 : 0) : slash + 1;
    if (sjis::findFirst(archive, '.', start) != std::string::npos) return archive;
    return archive + ".LZH";
}

}  // namespace lha
