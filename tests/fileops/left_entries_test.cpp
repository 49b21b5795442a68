// Entries a command has to leave (an entry that vanished, a directory that
// cannot be read, a path that would pass 80 characters) are never passed over
// in silence: Copy, Move and Delete each end with one message that counts
// them and names the first, and do the rest of their work all the same.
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
