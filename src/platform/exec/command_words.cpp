// Splitting DOS command lines into words, and the words as the host sees them.
#include "platform/dos/dos.h"
#include "platform/exec/exec_internal.h"
#include "platform/text/sjis.h"

namespace exec::detail {

// Double quotes toggle quoting and stay only in raw, so blanks and operators inside them remain
// part of the word; with operators on, "a b">x gives the word a b (raw "a b"), an Output ">" and
// x. Reading stops at a NUL byte.
std::vector<Word> splitWords(std::string_view line, bool operators) {
    std::vector<Word> words;
    Word current;
    bool inWord = false, quoted = false;
    // A word made only of quotes ("") is still pushed, with empty text, because a quote sets
    // inWord.
    auto finish = [&] {
        if (inWord) words.push_back(current);
        current = Word();
        inWord = false;
    };
    for (std::size_t i = 0; i < line.size() && line[i] != '\0';) {
        const char c = line[i];
        const std::size_t n = sjis::charLength(line, i);
        // Taken whole before the quote, blank and operator checks, so neither byte is read as one
        // of those.
        if (n == 2) {
            // A double-byte character may carry "|" (0x7C) as its second byte.
            current.text.append(line.substr(i, 2));
            current.raw.append(line.substr(i, 2));
            inWord = true;
            i += 2;
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            current.raw += c;
            inWord = true;
            ++i;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            finish();
            ++i;
            continue;
        }
        if (!quoted && operators && (c == '>' || c == '<' || c == '|')) {
            Word op;
            // "2>" and "1>>" name the stream they redirect.
            if (c == '>' && inWord && (current.raw == "1" || current.raw == "2")) {
                op.raw = current.raw;
                current = Word();
                inWord = false;
            }
            finish();
            if (c == '>' && i + 1 < line.size() && line[i + 1] == '>') {
                op.kind = Word::Append;
                op.raw += ">>";
                i += 2;
            } else {
                op.kind = c == '>' ? Word::Output : c == '<' ? Word::Input : Word::Pipe;
                op.raw += c;
                ++i;
            }
            words.push_back(op);
            continue;
        }
        current.text += c;
        current.raw += c;
        inWord = true;
        ++i;
    }
    finish();
    return words;
}

// The length check comes first, so an overlong word is never passed to the DOS calls and is only
// converted to UTF-8.
std::string argumentWord(const std::string& word, bool* translated) {
    std::string host;
    const bool isPath = !word.empty() && word.size() <= static_cast<std::size_t>(dos::MaxPath)
                        && dos::access(word.c_str(), 0) == 0 && dos::hostPath(word.c_str(), host) == 0;
    if (translated)
        *translated = isPath;
    return isPath ? host : sjis::toUtf8(word);
}

// A failure of either getcwd or hostPath gives "".
std::string currentHostDirectory() {
    char cwd[dos::PathBufferSize];
    std::string host;
    if (dos::getcwd(cwd, sizeof cwd) != 0 || dos::hostPath(cwd, host) != 0)
        return {};
    return host;
}

// Each single quote becomes '\'' (close, escaped quote, reopen): it's becomes 'it'\''s', and ""
// becomes ''.
std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

}  // namespace exec::detail
