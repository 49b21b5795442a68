// Log Disk and Tree through the file window: the drive prompt, the tree's
// choice, and the window's drive and directory after a cancelled tree.
#include <string>
#include <vector>

#include "fileops_fixture.h"
#include "platform/text/sjis.h"

class DriveTree : public FileOpsTest {};

TEST_F(DriveTree, LogDiskMovesTheWindowToTheDrivesCurrentDirectory) {
    makeDir('D', "W");
    makeDir('E', "WORK/SUB");
    ASSERT_EQ(dos::chdir("E:\\WORK"), 0);  // the directory DOS remembers on E:
    struct Case {
        const char* what;
        const char* typed;
        int button;
        const char* caption;  // the window afterwards
        int drive;
    };
    const Case cases[] = {
        {"a lower-case letter", "e", IDOK, "E:\\WORK", 5},
        {"not a letter", "1", IDOK, "D:\\W", 4},
        {"an empty answer", "", IDOK, "D:\\W", 4},
        {"Cancel", "e", IDCANCEL, "D:\\W", 4},
    };
    for (const Case& c : cases) {
        Open("D:\\W");
        std::string prompt, caption;
        owltest::Script script;
        script.Dialog([&](owltest::DialogDriver& d) {
            prompt = d.Text(ID_PROMPT);
            caption = d.Caption();
            d.Type(ID_INPUT, "xy");  // one character at most
            EXPECT_EQ(d.Text(ID_INPUT), "x");
            d.SetText(ID_INPUT, c.typed);
            if (!*c.typed) dynamic_cast<TEdit*>(GetDlgItem(&d.Dialog(), ID_INPUT))->Clear();
            d.Click(c.button);
        });
        Press('L');
        owltest::ProcessEvents();
        EXPECT_TRUE(script.Errors().empty()) << c.what;
        EXPECT_EQ(caption, "Log Disk") << c.what;
        EXPECT_EQ(prompt, sjis::fromUtf8("ドライブ名を入力して下さい A-Z\n")) << c.what;
        EXPECT_EQ(window->GetCaption(), c.caption) << c.what;
        EXPECT_EQ(window->drive, c.drive) << c.what;
        unsigned current = 0;
        dos::getdrive(&current);
        EXPECT_EQ(static_cast<int>(current), c.drive) << c.what;
    }
    // A letter whose drive is not ready: the readiness question; Cancel keeps the drive.
    removeDrive('E');
    Open("D:\\W");
    owltest::Script script;
    script.Dialog([](owltest::DialogDriver& d) {
        d.SetText(ID_INPUT, "E");
        d.Click(IDOK);
    });
    script.MessageBox(IDCANCEL);
    Press('L');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(window->drive, 4);
    EXPECT_EQ(window->GetCaption(), "D:\\W");
}

TEST_F(DriveTree, TheTreeMovesTheWindowAndACancelAfterLogDiskRestoresIt) {
    makeDir('D', "W/INNER");
    makeDir('E', "ELSE");
    Open("D:\\W");
    auto pick = [](const char* line) {
        return [line](owltest::DialogDriver& d) {
            auto items = d.Items(101);
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i] == line) d.Select(101, static_cast<int>(i));
            d.Click(IDOK);
        };
    };
    owltest::Script script;
    script.Dialog(pick("    INNER"));
    Press('T');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(window->GetCaption(), "D:\\W\\INNER");

    // Log Disk inside the tree: the prompt, then the tree of E:, whose
    // Cancel brings the window's drive and directory back.
    std::vector<std::string> secondTree;
    script.Dialog([](owltest::DialogDriver& d) {
        d.Focus(102);
        d.Click(102);
    });
    script.Dialog([](owltest::DialogDriver& d) {
        d.SetText(ID_INPUT, "E");
        d.Click(IDOK);
    });
    script.Dialog([&](owltest::DialogDriver& d) {
        secondTree = d.Items(101);
        d.Click(IDCANCEL);
    });
    Press('T');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(secondTree, (std::vector<std::string>{"E:\\", "  ELSE"}));
    EXPECT_EQ(window->drive, 4);
    unsigned current = 0;
    dos::getdrive(&current);
    EXPECT_EQ(current, 4u);
    char cwd[81];
    dos::getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, "D:\\W\\INNER");
}
