// Rename and Make Dir through the file window: prompts per selected entry,
// names DOS refuses asked again.
#include <string>
#include <vector>

#include "fileops_fixture.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

class RenameMakeDir : public FileOpsTest {};

TEST_F(RenameMakeDir, EachSelectedEntryIsAskedInListingOrderAndARefusedNameAskedAgain) {
    makeFile('D', "W/A.TXT", "a");
    makeFile('D', "W/B.TXT", "b");
    makeFile('D', "W/C.TXT", "c");
    makeFile('D', "W/TAKEN.TXT", "t");
    Open("D:\\W");
    Mark({"A.TXT", "B.TXT", "C.TXT"});
    std::vector<std::pair<int, std::string>> order = {{IndexOf("A.TXT"), "A.TXT"}, {IndexOf("B.TXT"), "B.TXT"},
                                                      {IndexOf("C.TXT"), "C.TXT"}};
    std::sort(order.begin(), order.end());
    std::vector<std::string> prefilled;
    owltest::Script script;
    // The first: a taken name, asked again with it, then a free one. The
    // second: a name with a wildcard, then Cancel. The third: renamed.
    auto answer = [&](const char* typed, int button) {
        script.Dialog([&prefilled, typed, button](owltest::DialogDriver& d) {
            prefilled.push_back(d.Text(ID_INPUT));
            EXPECT_EQ(d.Caption(), "Rename");
            d.SetText(ID_INPUT, typed);
            d.Click(button);
        });
    };
    answer("TAKEN.TXT", IDOK);
    answer("FIRST.TXT", IDOK);
    answer("BAD*.TXT", IDOK);
    answer("", IDCANCEL);
    answer("THIRD.TXT", IDOK);
    Press('N');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(prefilled, (std::vector<std::string>{order[0].second, "TAKEN.TXT", order[1].second, "BAD*.TXT",
                                                   order[2].second}));
    EXPECT_EQ(readFile(path('D', "W/FIRST.TXT")), std::string(1, order[0].second[0] + 32));
    EXPECT_TRUE(exists(path('D', "W/" + order[1].second)));
    EXPECT_EQ(readFile(path('D', "W/THIRD.TXT")), std::string(1, order[2].second[0] + 32));
    EXPECT_EQ(readFile(path('D', "W/TAKEN.TXT")), "t");

    PutCursorOn("..");
    owltest::Script none;
    Press('N');  // nothing to rename: nothing asked
    EXPECT_TRUE(none.Log().empty());
}

TEST_F(RenameMakeDir, MakeDirAsksUntilDosMakesTheDirectory) {
    makeDir('D', "W/EXISTS");
    Open("D:\\W");
    const std::string invalid = "ディレクトリ名が不正です"_sj;
    std::vector<std::string> shown;
    owltest::Script script;
    for (const char* typed : {"EXISTS", "NO\\PARENT", "A?B", "NEWDIR"}) {
        script.Dialog([&shown, typed](owltest::DialogDriver& d) {
            shown.push_back(d.Text(ID_INPUT));
            d.SetText(ID_INPUT, typed);
            d.Click(IDOK);
        });
        if (std::string(typed) != "NEWDIR") script.MessageBox(IDOK);
    }
    Press('K');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(shown, (std::vector<std::string>{"", "EXISTS", "NO\\PARENT", "A?B"}));  // the typed text stays
    int errors = 0;
    for (const owltest::Seen& s : script.Log())
        if (s.messageBox) {
            ++errors;
            EXPECT_EQ(s.caption, "Make Dir Error");
            EXPECT_EQ(s.text, invalid);
        }
    EXPECT_EQ(errors, 3);
    EXPECT_TRUE(exists(path('D', "W/NEWDIR")));
    EXPECT_FALSE(exists(path('D', "W/A?B")));
    EXPECT_GE(IndexOf("NEWDIR"), 0);  // refreshed

    script.DialogButton(IDCANCEL);
    Press('K');
    EXPECT_TRUE(script.Errors().empty());
}
