// Entries a command has to leave (an entry that vanished, a directory that
// cannot be read, a path that would pass 80 characters) are never passed over
// in silence: Copy, Move and Delete each end with one message that counts
// them and names the first, and do the rest of their work all the same.
#include <filesystem>
#include <string>

#include "fileops_fixture.h"
#include "platform/dos/faults.h"
#include "platform/text/sjis.h"

namespace {

std::string leftText(int count, const std::string& first) {
    return sjis::fromUtf8(std::to_string(count) + " 個の項目を処理できませんでした\n最初の項目: ") + first;
}

}  // namespace

class LeftEntries : public FileOpsTest {};

TEST_F(LeftEntries, CopyMoveAndDeleteCountThemAndNameTheFirst) {
    enum Kind { Vanished, Unreadable, TooDeep };
    struct Command {
        int key;
        const char* title;
    };
    const Command commands[] = {{'C', "Copy File"}, {'M', "Move File"}, {'D', "File Delete"}};
    int n = 0;
    for (Kind kind : {Vanished, Unreadable, TooDeep}) {
        for (const Command& command : commands) {
            const std::string w = "W" + std::to_string(n++);
            makeFile('D', w + "/OK.TXT", "ok");
            makeDir('E', w);
            std::string selected, first;
            if (kind == Vanished) {
                makeFile('D', w + "/GONE.TXT", "g");
                selected = first = "GONE.TXT";
            } else if (kind == Unreadable) {
                makeFile('D', w + "/DIR/SUB/B.TXT", "b");
                dos::faults::failPath("SUB\\*.*", dos::faults::Find, dos::AccessDenied);
                selected = "DIR";
                first = "DIR\\SUB";
            } else {
                std::string deep = "DIR";
                while (deep.size() < 80) deep += "/ABCDEFGH";
                makeFile('D', w + "/" + deep + "/X.TXT", "x");
                selected = "DIR";
                first = "DIR\\ABCDEFGH";  // where the walk had to stop, at the source or at the target
            }
            Open(("D:\\" + w).c_str());
            Mark({selected.c_str(), "OK.TXT"});
            if (kind == Vanished) ::remove(path('D', w + "/GONE.TXT").c_str());  // behind the listing's back
            owltest::Script script;
            if (command.key == 'D') {
                script.MessageBox(IDOK);
                if (kind != Vanished) script.MessageBox(IDOK);  // the directory question
            } else {
                script.Dialog([&](owltest::DialogDriver& d) {
                    d.SetText(ID_INPUT, ("E:\\" + w).c_str());
                    d.Click(IDOK);
                });
            }
            script.MessageBox(IDOK);
            Press(command.key);
            dos::faults::clear();
            const std::string what = w + " " + command.title;
            EXPECT_TRUE(script.Errors().empty()) << what;
            ASSERT_FALSE(script.Log().empty()) << what;
            const owltest::Seen& said = script.Log().back();
            EXPECT_TRUE(said.messageBox) << what;
            EXPECT_EQ(said.caption, command.title) << what;
            EXPECT_EQ(said.style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION)) << what;
            const std::string expected = leftText(1, first);
            EXPECT_EQ(said.text.substr(0, expected.size()), expected) << what;
            // The rest of the work was done.
            EXPECT_EQ(exists(path('D', w + "/OK.TXT")), command.key == 'C') << what;
            EXPECT_EQ(exists(path('E', w + "/OK.TXT")), command.key != 'D') << what;
            if (kind == Unreadable) {
                EXPECT_EQ(readFile(path('D', w + "/DIR/SUB/B.TXT")), "b") << what;  // never lost unseen
            }
        }
    }
}

// Enter on a directory whose path would pass 80 characters says why it stays.
TEST_F(LeftEntries, EnterOnADirectoryTooDeepToEnterSaysWhy) {
    std::string deep = "W";
    while (deep.size() < 72) deep += "/ABCDEFG";
    makeDir('D', deep + "/TOODEEP");
    std::string dosDir = "D:\\" + deep;
    for (char& c : dosDir)
        if (c == '/') c = '\\';
    Open(dosDir.c_str());
    PutCursorOn("TOODEEP");
    owltest::Script script;
    script.MessageBox(IDOK);
    Press(VK_RETURN);
    EXPECT_TRUE(script.Errors().empty());
    ASSERT_EQ(script.Log().size(), 1u);
    EXPECT_EQ(script.Log()[0].text, sjis::fromUtf8("パスが 80 文字を超えるため入れません"));
    EXPECT_EQ(std::string(window->curDir), dosDir);
}

// A file or directory of a copy or move that cannot go where it should (its
// target would pass 80 characters, or a directory holds the file's name) is
// named when the command ends, stays whole where it was, and the rest of its
// selected directory is copied or moved all the same, in every way a file
// goes: copied, moved to another drive, renamed on the same drive.
TEST_F(LeftEntries, AnEntryThatCannotBePlacedIsNamedAndTheRestGoesOn) {
    enum Kind { LongFile, LongDirectory, DirectoryInTheWay };
    struct Way {
        int key;
        char drive;  // of the destination
        const char* title;
    };
    const Way ways[] = {{'C', 'E', "Copy File"}, {'M', 'E', "Move File"}, {'M', 'D', "Move File"}};
    const char* const shortFiles[] = {"S1.TXT", "S2.TXT", "S3.TXT", "S4.TXT", "S5.TXT", "S6.TXT"};
    int n = 0;
    for (Kind kind : {LongFile, LongDirectory, DirectoryInTheWay}) {
        for (const Way& way : ways) {
            const std::string w = "W" + std::to_string(n++);
            // A destination of 68 characters: SEL\S1.TXT fits below it,
            // SEL\LONGNAME.TXT and SEL\LONGDIRN do not.
            std::string dest = w + "/DST";
            while (dest.size() < 65) dest += "/ABCDEFGH";
            dest.resize(65);
            makeDir(way.drive, dest);
            std::string destDos = std::string(1, way.drive) + ":\\" + dest;
            for (char& c : destDos)
                if (c == '/') c = '\\';
            ASSERT_EQ(destDos.size(), 68u);
            std::string left;
            int count = 1;
            if (kind == LongFile) {
                left = "SEL/LONGNAME.TXT";
                makeFile('D', w + "/" + left, "long");
            } else if (kind == LongDirectory) {
                left = "SEL/LONGDIRN";
                makeFile('D', w + "/" + left + "/F.TXT", "f");
                count = 2;  // the directory and the file in it
            } else {
                left = "SEL/C.TXT";
                makeFile('D', w + "/" + left, "c");
                makeDir(way.drive, dest + "/SEL/C.TXT");
            }
            for (const char* f : shortFiles) makeFile('D', w + "/SEL/" + f, f);
            Open(("D:\\" + w).c_str());
            Mark({"SEL"});
            owltest::Script script;
            script.Dialog([&](owltest::DialogDriver& d) {
                d.SetText(ID_INPUT, destDos.c_str());
                d.Click(IDOK);
            });
            script.MessageBox(IDOK);
            Press(way.key);
            const std::string what = w + " " + way.title + " to " + way.drive + ":";
            EXPECT_TRUE(script.Errors().empty()) << what;
            ASSERT_FALSE(script.Log().empty()) << what;
            std::string leftDos = left;
            for (char& c : leftDos)
                if (c == '/') c = '\\';
            EXPECT_EQ(script.Log().back().text, leftText(count, leftDos)) << what;
            for (const char* f : shortFiles) {
                EXPECT_EQ(readFile(path(way.drive, dest + "/SEL/" + f)), f) << what << " " << f;
                EXPECT_EQ(exists(path('D', w + "/SEL/" + f)), way.key == 'C') << what << " " << f;
            }
            if (kind == LongDirectory) {
                EXPECT_EQ(readFile(path('D', w + "/" + left + "/F.TXT")), "f") << what;
            } else {
                EXPECT_FALSE(readFile(path('D', w + "/" + left)).empty()) << what;
            }
            if (kind == DirectoryInTheWay) {
                EXPECT_TRUE(std::filesystem::is_directory(path(way.drive, dest + "/SEL/C.TXT"))) << what;
            }
        }
    }
}
