// Files larger than the block: every stretch folds as the whole file would,
// the end of a 1 GiB file comes at once, a growing file is read to its new
// end, the temporary viewer keeps its deleted file's text, and the wheel.
#include "platform/memory/faults.h"
#include "viewer_fixture.h"

#include <sys/types.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/sjis.h"

using sjis::operator""_sj;

namespace {

class ViewerPaging : public ViewerTest {
protected:
    // Lines of every kind: CR LF, LF alone, lines longer than the page
    // (folded), tabs, double-byte characters at the fold, empty lines and
    // NUL bytes. UTF-8 or Shift JIS.
    static std::string mixedText(std::size_t bytes, bool utf8) {
        const std::string kanji = utf8 ? "漢字表示" : "漢字表示"_sj;
        std::string s;
        for (int i = 0; s.size() < bytes; ++i) {
            s += "line " + std::to_string(i);
            switch (i % 7) {
            case 0: s += "\r\n"; break;
            case 1: s += "\n"; break;
            case 2: s += std::string(75 + i % 11, 'w') + kanji + "\r\n"; break;
            case 3: s += "\ttab\t" + kanji + "\n\n"; break;
            case 4: s += std::string(160 + i % 5, 'x') + "\r\n\r\n"; break;
            case 5: s += std::string(1, '\0') + "after a NUL\r"; break;
            default: s += kanji + kanji + "\r\n"; break;
            }
        }
        return s;
    }

    // Every line from the first to the last, walking down one line at a
    // time; then from the last page's end back to the first, walking up.
    static std::vector<std::string> walkDown(TViewerWindow* v) {
        std::vector<std::string> lines;
        key(v, VK_HOME);
        for (;;) {
            lines.push_back(topText(v));
            EXPECT_EQ(v->topLine, static_cast<std::int32_t>(lines.size()));
            if (!v->LineBelow(1)) break;
            v->TopDown(1);
        }
        return lines;
    }
    static std::vector<std::string> walkUp(TViewerWindow* v) {
        std::vector<std::string> lines;
        key(v, VK_HOME, true);
        while (v->LineBelow(1)) v->TopDown(1);
        do lines.push_back(topText(v));
        while (v->TopUp(1) == 1);
        std::reverse(lines.begin(), lines.end());
        return lines;
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string s;
        for (const std::string& l : lines) s += l;
        return s;
    }
};

TEST_F(ViewerPaging, EveryStretchOfALargeFileFoldsAsTheWholeFile) {
    // 1.5 MB: beyond the reach within which the end is folded up to, so
    // that Shift+Home jumps and the walk up starts uncounted.
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "Shift JIS");
        const std::string file = mixedText(1500000, utf8);
        makeFile('C', "big.txt", file);
        TViewerWindow* v = open("C:\\BIG.TXT", 20);
        ASSERT_FALSE(v->failed);
        const std::vector<std::string> down = walkDown(v);
        EXPECT_EQ(v->lineCount, down.size());

        // Nothing lost: the lines hold the file's text but its line feeds
        // and NUL bytes (the tabs expanded).
        std::string text = utf8 ? sjis::fromUtf8(file) : file;
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\0'; }), text.end());
        std::string expanded;
        for (char c : text) expanded += c == '\t' ? std::string(4, ' ') : std::string(1, c);
        EXPECT_TRUE(joined(down) == expanded) << "the lines do not add up to the file";
        for (const std::string& l : down) ASSERT_LE(l.size(), 80u + 4 - 1) << l;

        const std::vector<std::string> up = walkUp(v);
        ASSERT_EQ(up.size(), down.size());
        EXPECT_TRUE(up == down) << "walking up folds differently";
        EXPECT_EQ(v->topLine, 1);
        v->ShutDownWindow();
        owltest::ProcessEvents();
    }
}

TEST_F(ViewerPaging, TheLastPageOfA1GiBSparseFileComesAtOnce) {
    // A hole of 1 GiB between two lines: the hole reads as NUL bytes, each
    // an empty line.
    const std::string host = makeFile('C', "huge.txt", "FIRST LINE\r\n");
    {
        std::fstream f(host, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((1LL << 30) - 1);
        f << "\r\nNEXT TO LAST\r\nLAST LINE";
    }
    TViewerWindow* v = open("C:\\HUGE.TXT", 5);
    // The page: two NUL lines, the CR, the next to last and the last line.
    key(v, VK_HOME, true);
    EXPECT_EQ(topText(v), "");
    v->TopDown(3);
    EXPECT_EQ(topText(v), "NEXT TO LAST\r");
    EXPECT_EQ(v->topLine, 0);  // the lines above were not counted
    key(v, VK_DOWN);           // already the last page
    EXPECT_EQ(topText(v), "");
    v->TopDown(4);
    EXPECT_EQ(topText(v), "LAST LINE");
    EXPECT_EQ(v->TopUp(5), 5);
    EXPECT_EQ(v->TopOffset(), (1ULL << 30) - 4);  // the NUL three before the CR
    key(v, VK_HOME);
    EXPECT_EQ(topText(v), "FIRST LINE\r");
    EXPECT_EQ(v->topLine, 1);
    EXPECT_LE(v->lineStarts.size(), TViewerWindow::BlockSize);  // the block's lines, never the file's
}

TEST_F(ViewerPaging, AGrowingFileIsReadToItsNewEnd) {
    const std::string host = makeFile('C', "log.txt", "one\r\ntwo\r\nthr");
    TViewerWindow* v = open("C:\\LOG.TXT", 3);
    key(v, VK_HOME, true);
    EXPECT_EQ(v->lineCount, 3u);
    auto append = [&](const std::string& more) {
        std::ofstream(host, std::ios::app | std::ios::binary) << more;
    };
    // The cut last line is read again, whole.
    append("ee\r\nfour\r\nfive\r\n");
    key(v, VK_HOME, true);
    EXPECT_EQ(topText(v), "four\r");
    EXPECT_EQ(v->topLine, 4);
    EXPECT_EQ(v->lineCount, 6u);
    v->TopUp(1);
    EXPECT_EQ(topText(v), "three\r");
    // Down at the last page reads on as well; far more than a block.
    std::string lots;
    for (int i = 0; i < 20000; ++i) lots += "appended " + std::to_string(i) + "\r\n";
    append(lots);
    key(v, VK_DOWN);
    key(v, VK_DOWN);
    EXPECT_EQ(topText(v), "five\r");
    key(v, VK_HOME, true);
    EXPECT_EQ(topText(v), "appended 19998\r");  // 19999 and the empty last line below
    EXPECT_EQ(v->lineCount, 20006u);
}

TEST_F(ViewerPaging, TheTemporaryViewerKeepsItsDeletedFileUntilItCloses) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "captured " + std::to_string(i) + "\r\n";
    const std::string file = makeFile('C', "WINDOWS/TEMP/stdout.tmp", text);
    const int before = memory::liveBlocks();
    auto* v = open<TTempViewerWindow>("C:\\WINDOWS\\TEMP\\STDOUT.TMP", 3, "output");
    EXPECT_FALSE(exists(file));
    key(v, VK_HOME, true);
    EXPECT_EQ(topText(v), "captured 9998\r");
    key(v, VK_HOME);
    EXPECT_EQ(topText(v), "captured 0\r");
    key(v, VK_ESCAPE);
    EXPECT_FALSE(IsWindow(v));
    EXPECT_EQ(memory::liveBlocks(), before);
    EXPECT_FALSE(exists(file));

    // A copy the viewer could not take (no block of the agreed size) goes too.
    const std::string unread = makeFile('C', "WINDOWS/TEMP/member.txt", "x");
    auto* w = new TTempViewerWindow(frame, "C:\\WINDOWS\\TEMP\\MEMBER.TXT", GlobalAlloc(GMEM_MOVEABLE, 16), "m");
    EXPECT_TRUE(w->failed);
    delete w;
    EXPECT_FALSE(exists(unread));
    EXPECT_EQ(memory::liveBlocks(), before);
}

TEST_F(ViewerPaging, TheWheelMovesThreeLinesANotch) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "L" + std::to_string(i) + "\r\n";
    makeFile('C', "t.txt", text);
    TViewerWindow* v = open("C:\\T.TXT", 5);
    struct Turn {
        int angle;
        const char* top;
    } turns[] = {
        {-120, "L4\r"}, {-240, "L10\r"}, {120, "L7\r"}, {-60, "L7\r"}, {-60, "L10\r"},
        {1200, "L1\r"},   // not past the first line
        {-1200, "L27\r"}, // nor past the last page
    };
    for (const Turn& t : turns) {
        owltest::Wheel(v, t.angle);
        owltest::ProcessEvents();
        EXPECT_EQ(topText(v), t.top) << "angle " << t.angle;
    }
}

}  // namespace
