// Loading: folding by page and tab width, the read buffer's retries, and
// UTF-8 text converted to Shift JIS.
#include "platform/memory/faults.h"
#include "viewer_fixture.h"

#include <algorithm>
#include <string>

#include "platform/text/sjis.h"

using namespace std::string_literals;
using sjis::operator""_sj;

namespace {

// Result of one load: a length of -1 means LoadText failed, and `stored` then stays empty.
struct Loaded {
    std::int32_t length = -1;
    std::string stored;  // the stored text up to and including offset length
    std::uint32_t lines = 0;
};

class ViewerLoad : public ViewerTest {
protected:
    // readLimit: requests above it fail while loading (the text block is had).
    Loaded load(const std::string& content, int width = 80, int tab = 4, std::uint32_t readLimit = 0) {
        makeFile('C', "t.txt", content);
        Settings.pagerWidth = static_cast<std::int16_t>(width);
        Settings.tabWidth = static_cast<std::int16_t>(tab);
        TViewerWindow v(nullptr, "C:\\T.TXT", block());
        // Faults are armed only after the constructor, so the text block from block() is already
        // allocated and only the requests LoadText makes are limited.
        if (readLimit) memory::faults::failAbove(readLimit);
        Loaded r;
        r.length = v.LoadText();
        // Cleared right after loading so that nothing after LoadText is refused.
        memory::faults::clear();
        // length + 1 bytes are copied so the terminating NUL at offset length is compared too:
        // "ab\n" stores "ab\0\0" with length 3.
        if (r.length >= 0) r.stored.assign(v.text, static_cast<std::size_t>(r.length) + 1);
        r.lines = v.lineCount;
        return r;
    }
};

TEST_F(ViewerLoad, FoldsByPageAndTabWidth) {
    const std::string a76(76, 'a'), a77(77, 'a');
    struct Case {
        const char* what;
        std::string file;
        int width, tab;
        std::string stored;
        std::uint32_t lines;
    };
    // Worked case: in "ABCDE\r\nF" at width 5 the five letters fill the line, so a NUL follows E,
    // the CR makes a line of its own and its LF is dropped, giving 9 stored bytes before the final
    // NUL and 3 lines.
    const Case cases[] = {
        {"a line of the page width, then CR LF", "ABCDE\r\nF", 5, 4, "ABCDE\0\r\0F\0"s, 3},
        {"a tab at column 77 ends its line", a77 + "\tb", 80, 4, a77 + "\t\0b\0"s, 2},
        {"a tab at column 76 does not", a76 + "\tbc", 80, 4, a76 + "\t\0bc\0"s, 2},
        {"a line feed alone ends its line", "ab\ncd\nef", 4, 4, "ab\0cd\0ef\0"s, 3},
        {"two line feeds make an empty line", "a\n\nb", 80, 4, "a\0\0b\0"s, 3},
        {"the line feed of CR LF is dropped", "a\r\n\nb", 80, 4, "a\r\0\0b\0"s, 3},
        {"a text ending with a line feed has a last, empty line", "ab\n", 80, 4, "ab\0\0"s, 2},
        {"a text ending with CR LF has a last, empty line", "ab\r\n", 80, 4, "ab\r\0\0"s, 2},
        {"an empty file is one empty line", "", 80, 4, "\0"s, 1},
        {"a page width of 0 is taken as 1", "ab", 0, 4, "a\0b\0\0"s, 3},
        {"a NUL byte of the file ends its line", "a\0b"s, 80, 4, "a\0b\0"s, 2},
        {"a double-byte character is never split", "aあい"_sj, 4, 4, "aあ\0い\0"_sj, 2},
        {"Shift JIS stays as it is", "表示\r\n"_sj, 80, 4, "表示\r\0\0"_sj, 2},
        {"UTF-8 becomes Shift JIS", "表示\r\nｶﾅ", 80, 4, "表示\r\0ｶﾅ\0"_sj, 2},
        {"folding counts the Shift JIS bytes", "あいう", 4, 4, "あい\0う\0"_sj, 2},
        {"what CP932 cannot hold is a placeholder", "é表😀", 80, 4, "〓表〓\0"_sj, 1},
        {"a byte order mark is dropped", "\xEF\xBB\xBF表", 80, 4, "表\0"_sj, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded r = load(c.file, c.width, c.tab);
        EXPECT_EQ(r.stored, c.stored);
        // The returned length counts every stored byte but the final NUL.
        EXPECT_EQ(static_cast<std::size_t>(r.length), c.stored.size() - 1);
        EXPECT_EQ(r.lines, c.lines);
    }
}

TEST_F(ViewerLoad, ExpandedLinesAreAtMostPageWidthPlusTabWidthLessOne) {
    Settings.pagerWidth = 80;
    Settings.tabWidth = 4;
    // The first line's tab starts at index 77 and still expands to 4 blanks, giving 81 characters,
    // which is page width plus tab width less one. The third line's tab at 76 gives exactly 80.
    makeFile('C', "t.txt", std::string(77, 'a') + "\tb\r\n" + std::string(76, 'a') + "\tc");
    TViewerWindow v(nullptr, "C:\\T.TXT", block());
    // The cast assumes the load succeeded; a -1 here would wrap to a huge length.
    v.textLength = static_cast<std::uint32_t>(v.LoadText());
    char line[200];
    v.FormatLine(0, line, sizeof line);
    EXPECT_EQ(std::string(line), std::string(77, 'a') + "    ");  // 81 characters
    v.topPos = 0;
    // Two lines on from offset 0 skip "aaa…\t" and "b\r", landing on the 76-'a' line.
    v.LinesForward(2);
    v.FormatLine(v.topPos, line, sizeof line);
    EXPECT_EQ(std::string(line), std::string(76, 'a') + "    ");  // 80
}

TEST_F(ViewerLoad, SmallReadBuffersGiveTheSameText) {
    // Line ends, double-byte and UTF-8 characters across chunk boundaries.
    std::string sjisFile, utf8File;
    // 900 lines that each end in CR LF give 901 lines, the last one empty.
    for (int i = 0; i < 900; ++i) {
        sjisFile += "line " + std::to_string(i) + " 表示\r\n"_sj;
        utf8File += "line " + std::to_string(i) + " 表示\r\n";
    }
    for (const std::string& file : {sjisFile, utf8File}) {
        const Loaded whole = load(file);
        // The limit forces the loader onto smaller read buffers, so line ends and multi-byte
        // characters split across chunk boundaries must still yield byte-identical text and the
        // same line count.
        const Loaded chunked = load(file, 80, 4, 4000);  // a read buffer of 2048..4000 bytes
        EXPECT_EQ(chunked.stored, whole.stored);
        EXPECT_EQ(chunked.lines, whole.lines);
        EXPECT_EQ(whole.lines, 901u);
    }
}

TEST_F(ViewerLoad, NoFileOrNoMemoryGivesMinusOne) {
    Settings.pagerWidth = 80;
    {
        TViewerWindow v(nullptr, "C:\\NOSUCH.TXT", block());
        EXPECT_EQ(v.LoadText(), -1);
    }
    makeFile('C', "t.txt", "text");
    TViewerWindow v(nullptr, "C:\\T.TXT", block());
    // Every read buffer request is refused, so the load fails even though the file exists.
    memory::faults::failAbove(2047);
    EXPECT_EQ(v.LoadText(), -1);
    memory::faults::clear();
    // A block smaller than BlockSize makes the constructor set `failed` before anything is loaded.
    TViewerWindow small(nullptr, "C:\\T.TXT", GlobalAlloc(GMEM_MOVEABLE, 100));
    EXPECT_TRUE(small.failed);  // a block smaller than agreed is never written
    // "C:\" plus 78 letters is 81 characters, one too many for the path.
    const std::string longPath = "C:\\" + std::string(78, 'A');  // 81 characters
    TViewerWindow cut(nullptr, longPath.c_str(), block());
    EXPECT_TRUE(cut.failed);  // never cut to an 80-character path that names another file
}

}  // namespace
