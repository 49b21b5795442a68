// The batch runner: a .BAT file becomes one /bin/sh script, a line per line.
//
// Running the line is the job, so the shell sees what the user typed (pipes,
// wildcards, "2>&1"), but never a name of the DOS world: the program word is
// resolved as WinExec resolves it, and every word naming an existing DOS path
// and every redirection target is replaced by its host path in single
// quotes. A file name that holds "$(...)" or ";" therefore stays a name.
#include "platform/dos/dos.h"
#include "platform/exec/exec_internal.h"
#include "platform/text/sjis.h"

#include <cstdio>

namespace exec::detail {

namespace {

constexpr int MaxNesting = 4;

std::string upper(std::string s) {
    sjis::upperAscii(s);
    return s;
}

// The few commands of DOS's own that have a host counterpart.
const struct {
    const char* name;
    const char* program;
    const char* options;
} internalCommands[] = {
    {"DIR", "ls", "-l"},
    {"TYPE", "cat", ""},
};

// One command (program word and its arguments) in shell text; false when it
// cannot be put into the script.
bool commandText(const std::vector<Word>& words, int depth, std::string& out) {
    const std::string program = upper(words.front().text);
    for (const auto& internal : internalCommands) {
        if (program != internal.name)
            continue;
        const std::string host = findOnPath(internal.program);
        if (host.empty())
            break;
        out += shellQuote(host);
        if (*internal.options)
            out += std::string(" ") + internal.options;
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i].text.rfind('/', 0) == 0)
                continue;  // DOS switches (/W, /P) mean nothing to the host program
            bool translated = false;
            const std::string word = argumentWord(words[i].text, &translated);
            out += " " + (translated ? shellQuote(word) : sjis::toUtf8(words[i].raw));
        }
        return true;
    }

    std::vector<std::string> args, shellArgs;
    for (std::size_t i = 1; i < words.size(); ++i) {
        bool translated = false;
        args.push_back(argumentWord(words[i].text, &translated));
        shellArgs.push_back(translated ? shellQuote(args.back()) : sjis::toUtf8(words[i].raw));
    }
    std::vector<std::string> argv;
    std::string batchPath;
    switch (resolveProgram(words.front().text, args, argv, batchPath)) {
    case Found::Nothing:
        // A shell builtin (echo, cd) or a name the shell will report.
        out += sjis::toUtf8(words.front().raw);
        for (const std::string& a : shellArgs)
            out += " " + a;
        return true;
    case Found::Batch: {
        std::string nested;
        if (depth + 1 >= MaxNesting || !batchScript(batchPath, nested, depth + 1))
            return false;
        out += "/bin/sh -c " + shellQuote(nested);
        return true;
    }
    case Found::Program:
        break;
    }
    const bool plainArguments = argv.size() == args.size() + 1
                                && std::equal(args.begin(), args.end(), argv.begin() + 1);
    out += shellQuote(argv.front());
    for (std::size_t i = 1; i < argv.size(); ++i)
        out += " " + (plainArguments ? shellArgs[i - 1] : shellQuote(argv[i]));
    return true;
}

// One batch line in shell text; false when it is not to be run.
bool lineText(const std::string& line, int depth, std::string& out) {
    const std::vector<Word> words = splitWords(line, true);
    bool commandStart = true;
    for (std::size_t i = 0; i < words.size();) {
        const Word& w = words[i];
        if (w.kind == Word::Pipe) {
            out += " |";
            commandStart = true;
            ++i;
            continue;
        }
        if (w.kind != Word::Plain) {
            out += " " + w.raw;
            if (i + 1 >= words.size() || words[i + 1].kind != Word::Plain)
                return false;
            const Word& target = words[i + 1];
            if (target.text.rfind('&', 0) == 0) {
                out += sjis::toUtf8(target.raw);  // "2>&1"
            } else {
                // A target we cannot place would become a file under a
                // garbled name somewhere else: the line is not run.
                std::string host;
                if (target.text.size() > static_cast<std::size_t>(dos::MaxPath)
                    || dos::hostPath(target.text.c_str(), host) != 0)
                    return false;
                out += shellQuote(host);
            }
            i += 2;
            continue;
        }
        std::size_t end = i;
        while (end < words.size() && words[end].kind == Word::Plain)
            ++end;
        if (commandStart) {
            out += out.empty() ? "" : " ";
            if (!commandText({words.begin() + i, words.begin() + end}, depth, out))
                return false;
            commandStart = false;
        } else {
            for (std::size_t k = i; k < end; ++k) {
                bool translated = false;
                const std::string word = argumentWord(words[k].text, &translated);
                out += " " + (translated ? shellQuote(word) : sjis::toUtf8(words[k].raw));
            }
        }
        i = end;
    }
    return !out.empty();
}

bool skipped(const std::string& line) {
    const std::string u = upper(line);
    return u.empty() || u[0] == ':' || u == "REM" || u.rfind("REM ", 0) == 0 || u == "ECHO OFF"
           || u == "ECHO ON";
}

}  // namespace

bool batchScript(const std::string& dosPath, std::string& script, int depth) {
    std::FILE* f = dos::fopen(dosPath.c_str(), "r");
    if (!f)
        return false;
    std::string text;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, n);
    std::fclose(f);
    const std::size_t eof = text.find('\x1A');
    if (eof != std::string::npos)
        text.resize(eof);

    script.clear();
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        std::size_t first = line.find_first_not_of(" \t@");
        line = first == std::string::npos ? "" : line.substr(first);
        std::string shellLine;
        if (skipped(line) || !lineText(line, depth, shellLine))
            continue;
        script += shellLine + "\n";
    }
    return true;
}

}  // namespace exec::detail
