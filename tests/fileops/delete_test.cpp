// Delete: the three questions, Shift switching the protected-file question
// off until the next selected directory, Escape ending the current name.
#include <algorithm>
#include <string>
#include <vector>

#include "fileops_fixture.h"
#include "platform/dos/faults.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

namespace {

// Expected question texts, converted to Shift JIS so they match what the boxes show; AskKind
// builds the protected-file question for a given kind of file.
const std::string AskAll = "ファイルを削除してもよろしいですか"_sj;
const std::string AskDir = "ディレクトリです。削除しますか"_sj;
std::string AskKind(const char* kind) { return sjis::fromUtf8(std::string(kind) + "です。削除しますか"); }

// Checks that every logged box has the delete caption and OK/Cancel question style, and returns
// the texts in the order they were asked.
std::vector<std::string> textsOf(const owltest::Script& s) {
    std::vector<std::string> t;
    for (const owltest::Seen& seen : s.Log()) {
        EXPECT_EQ(seen.caption, "File Delete");
        EXPECT_EQ(seen.style, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
        t.push_back(seen.text);
    }
    return t;
}

}  // namespace

class Delete : public FileOpsTest {};

// Four names are marked. OK goes to the whole-set question, and then one directory question comes
// for each marked directory, with Cancel given to KEEP.
TEST_F(Delete, MarkedEntriesGoAndACancelledDirectoryStays) {
    makeFile('D', "W/A.TXT", "a");
    makeFile('D', "W/KEEP/X.TXT", "x");
    makeFile('D', "W/GONE/Y.TXT", "y");
    makeFile('D', "W/GONE/SUB/Z.TXT", "z");
    makeFile('D', "W/B.TXT", "b");
    makeFile('D', "W/C.TXT", "c");
    Open("D:\\W");
    Mark({"A.TXT", "KEEP", "GONE", "C.TXT"});
    // Listing order decides which directory is asked first.
    const bool keepFirst = IndexOf("KEEP") < IndexOf("GONE");
    owltest::Script script;
    script.MessageBox(IDOK);
    // Which of the two directory answers is Cancel follows the listing order, so KEEP gets Cancel
    // whichever directory is asked first.
    script.MessageBox(keepFirst ? IDCANCEL : IDOK);
    script.MessageBox(keepFirst ? IDOK : IDCANCEL);
    Press('D');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(textsOf(script), (std::vector<std::string>{AskAll, AskDir, AskDir}));
    EXPECT_FALSE(exists(path('D', "W/A.TXT")));
    EXPECT_FALSE(exists(path('D', "W/C.TXT")));
    EXPECT_FALSE(exists(path('D', "W/GONE")));
    EXPECT_TRUE(exists(path('D', "W/KEEP/X.TXT")));
    EXPECT_TRUE(exists(path('D', "W/B.TXT")));  // not marked
    EXPECT_EQ(window->GetCaption(), "D:\\W");   // the refresh puts the directory back
    // After the refresh, the refused directory is still listed.
    EXPECT_EQ(IndexOf("KEEP") >= 0, true);
}

// With nothing marked, only the entry under the cursor is asked about. On "..", the question still
// comes, but nothing is deleted and W itself survives every row.
TEST_F(Delete, TheCursorEntryAloneAndNeverTheParent) {
    makeFile('D', "W/A.TXT");
    struct Case {
        const char* what;
        const char* cursor;
        int answer;
        bool gone;
    };
    const Case cases[] = {
        {"the entry under the cursor", "A.TXT", IDOK, true},
        {"Cancel to the first question", "A.TXT", IDCANCEL, false},
        {"the cursor on ..: asked, nothing deleted", "..", IDOK, false},
    };
    for (const Case& c : cases) {
        // A.TXT is made again in each row because the first row deletes it.
        makeFile('D', "W/A.TXT");
        Open("D:\\W");
        PutCursorOn(c.cursor);
        owltest::Script script;
        script.MessageBox(c.answer);
        Press('D');
        EXPECT_TRUE(script.Errors().empty()) << c.what;
        EXPECT_EQ(textsOf(script), std::vector<std::string>{AskAll}) << c.what;
        EXPECT_EQ(!exists(path('D', "W/A.TXT")), c.gone) << c.what;
        EXPECT_TRUE(exists(path('D', "W"))) << c.what;
    }
}

// All four files are read-only. OK with Shift on R1 skips the question for R2 and R3. At TWO the
// question comes back for R4, which gives five questions in all.
TEST_F(Delete, ProtectedFilesAreAskedByKindAndShiftOkStopsAskingUntilTheNextDirectory) {
    makeFile('D', "W/ONE/R1.TXT");
    makeFile('D', "W/ONE/R2.TXT");
    makeFile('D', "W/ONE/R3.TXT");
    makeFile('D', "W/TWO/R4.TXT");
    for (const char* p : {"D:\\W\\ONE\\R1.TXT", "D:\\W\\ONE\\R2.TXT", "D:\\W\\ONE\\R3.TXT", "D:\\W\\TWO\\R4.TXT"})
        ASSERT_EQ(dos::setfileattr(p, dos::ReadOnly | dos::Archive), 0);
    Open("D:\\W");
    Mark({"ONE", "TWO"});
    const std::string ro = AskKind("リードオンリーファイル");
    owltest::Script script;
    script.MessageBox(IDOK);              // the whole set
    script.MessageBox(IDOK);              // the first directory
    script.MessageBox(IDOK, true);        // its first protected file, Shift held
    script.MessageBox(IDOK);              // the next directory
    script.MessageBox(IDOK);              // asked again there
    Press('D');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(textsOf(script), (std::vector<std::string>{AskAll, AskDir, ro, AskDir, ro}));
    EXPECT_FALSE(exists(path('D', "W/ONE")));
    EXPECT_FALSE(exists(path('D', "W/TWO")));
}

// DIR holds a read-only file whose question is cancelled, SYS holds a hidden and system file plus
// a hidden subdirectory, and ZERO holds a file with attribute 0.
TEST_F(Delete, WhatIsKeptKeepsItsDirectory) {
    makeFile('D', "W/DIR/RO.TXT");
    makeFile('D', "W/DIR/SUB/PLAIN.TXT");
    makeFile('D', "W/SYS/HS.TXT");
    makeFile('D', "W/SYS/.hidden/H.TXT");
    makeFile('D', "W/ZERO/NOATTR.TXT");
    ASSERT_EQ(dos::setfileattr("D:\\W\\DIR\\RO.TXT", dos::ReadOnly), 0);
    ASSERT_EQ(dos::setfileattr("D:\\W\\SYS\\HS.TXT", dos::Hidden | dos::System), 0);
    ASSERT_EQ(dos::setfileattr("D:\\W\\ZERO\\NOATTR.TXT", 0), 0);
    Open("D:\\W");
    Mark({"DIR", "SYS", "ZERO"});
    // Directory order decides the order of the questions; answer by text.
    owltest::Script script;
    script.MessageBox(IDOK);
    std::vector<std::string> expected = {AskAll};
    // Sorting by listing index lines up the queued answers with the order in which the directories
    // are asked about.
    std::vector<std::pair<int, const char*>> dirs = {{IndexOf("DIR"), "DIR"}, {IndexOf("SYS"), "SYS"},
                                                     {IndexOf("ZERO"), "ZERO"}};
    std::sort(dirs.begin(), dirs.end());
    for (auto& [index, d] : dirs) {
        script.MessageBox(IDOK);
        expected.push_back(AskDir);
        if (std::string(d) == "DIR") {
            script.MessageBox(IDCANCEL);  // the read-only file stays
            expected.push_back(AskKind("リードオンリーファイル"));
        } else if (std::string(d) == "SYS") {
            script.MessageBox(IDOK);
            expected.push_back(AskKind("システムファイル"));  // system is named before hidden
        }
    }
    Press('D');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(textsOf(script), expected);
    // The read-only file keeps DIR in place, while SUB and its plain file are still removed.
    EXPECT_TRUE(exists(path('D', "W/DIR/RO.TXT")));          // cancelled: it and its directory stay
    EXPECT_FALSE(exists(path('D', "W/DIR/SUB")));            // the rest went
    EXPECT_FALSE(exists(path('D', "W/SYS")));                // hidden and system contents go with it
    EXPECT_TRUE(exists(path('D', "W/ZERO/NOATTR.TXT")));     // attribute 0 is never found
}

// With Escape held, both the whole-set question and the directory question are still asked, yet
// neither A.TXT nor DIR's files are deleted. In the second part, deleting DIR\B.TXT is denied: the
// walk goes on to C.TXT, DIR stays because it still holds B.TXT, and the third OK answers the
// summary.
TEST_F(Delete, EscapeEndsEachNameAndARefusedDeleteIsPassedOver) {
    makeFile('D', "W/A.TXT");
    makeFile('D', "W/DIR/B.TXT");
    makeFile('D', "W/DIR/C.TXT");
    Open("D:\\W");
    Mark({"A.TXT", "DIR"});
    owltest::Script script;
    script.MessageBox(IDOK);
    script.MessageBox(IDOK);  // the directory question comes all the same
    owltest::SetKeyState(VK_ESCAPE, true);
    Press('D');
    owltest::SetKeyState(VK_ESCAPE, false);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(exists(path('D', "W/A.TXT")));
    EXPECT_TRUE(exists(path('D', "W/DIR/B.TXT")));

    dos::faults::failPath("DIR\\B.TXT", dos::faults::Delete, dos::AccessDenied);
    script.MessageBox(IDOK);
    script.MessageBox(IDOK);
    script.MessageBox(IDOK);
    Mark({"A.TXT", "DIR"});
    Press('D');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_FALSE(exists(path('D', "W/A.TXT")));
    EXPECT_TRUE(exists(path('D', "W/DIR/B.TXT")));   // refused, and said so at the end
    // The two questions from the first part, two more here, and the summary make five.
    ASSERT_EQ(script.Log().size(), 5u);
    EXPECT_EQ(script.Log()[4].text, sjis::fromUtf8("1 個の項目を処理できませんでした\n最初の項目: DIR\\B.TXT"));
    EXPECT_FALSE(exists(path('D', "W/DIR/C.TXT")));  // the walk went on
    EXPECT_TRUE(exists(path('D', "W/DIR")));
}

// D:\W holds only a directory link to E:\TARGET. Deleting it must remove the link alone and leave
// KEEP.TXT. Two OKs answer the whole-set question and the directory question.
TEST_F(Delete, ALinkIsRemovedNeverWhatItPointsTo) {
    makeFile('E', "TARGET/KEEP.TXT", "keep");
    makeDir('D', "W");
    std::filesystem::create_directory_symlink(path('E', "TARGET"), path('D', "W/link"));
    Open("D:\\W");
    ASSERT_EQ(window->count, 3);  // ., .. and the link
    // The cursor is placed by the name the window itself lists at index 2, after . and ..
    PutCursorOn(window->entries.at(2).name);
    owltest::Script script;
    script.MessageBox(IDOK);
    script.MessageBox(IDOK);
    Press('D');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_FALSE(exists(path('D', "W/link")));
    EXPECT_EQ(readFile(path('E', "TARGET/KEEP.TXT")), "keep");
}
