// Double-byte names through every command that picks an entry by its name:
// a second byte that looks like a lower-case letter (0x61..0x7A), "\"
// (0x5C) or "|" (0x7C) must never stop a name from picking its own file.
#include <algorithm>
#include <string>
#include <vector>

#include "fileops_fixture.h"
#include "platform/text/sjis.h"

namespace {

// Host names (UTF-8); second bytes in Shift JIS across 0x40..0xFC.
const std::vector<std::string> Names = {
    "ァソ表.TXT",    // 40 5C 5C
    "ヂテホポ.TXT",  // 61 65 7A 7C
    "ミム亜唖",      // 7E 80 9F A0
    "ＡＢＣ.Ｚ",     // 60 61 62 . 79 (full-width letters)
    "蔭檗龠芸.DAT",  // FC 40 9E 7C
};

}  // namespace

class JapaneseNames : public FileOpsTest {
protected:
    void MakeAll(const std::string& dir) {
        for (const std::string& n : Names) makeFile('D', dir + "/" + n, n);
    }
    void MarkAll() {
        ASSERT_EQ(window->count, static_cast<std::int32_t>(Names.size()) + 2);  // with . and ..
        for (const std::string& n : Names) Mark({sjis::fromUtf8(n).c_str()});
    }
};

TEST_F(JapaneseNames, DeleteCopyAndMoveReachEveryMarkedName) {
    struct Case {
        const char* what;
        int key;
        bool sourcesStay, copied;
    };
    const Case cases[] = {
        {"delete", 'D', false, false},
        {"copy", 'C', true, true},
        {"move", 'M', false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = std::string("W") + c.what;
        MakeAll(dir);
        makeDir('E', dir);
        Open(("D:\\" + dir).c_str());
        MarkAll();
        owltest::Script script;
        if (c.key == 'D') script.MessageBox(IDOK);
        else answerLine(script, "E:\\" + dir);
        Press(c.key);
        EXPECT_TRUE(script.Errors().empty());
        for (const std::string& n : Names) {
            EXPECT_EQ(exists(path('D', dir + "/" + n)), c.sourcesStay) << n;
            EXPECT_EQ(exists(path('E', dir + "/" + n)), c.copied) << n;
            if (c.copied) {
                EXPECT_EQ(readFile(path('E', dir + "/" + n)), n) << n;
            }
        }
    }
}

TEST_F(JapaneseNames, RenameToAndFromSuchNames) {
    MakeAll("W");
    Open("D:\\W");
    // Each name swaps its first two characters, so old and new names both
    // hold the troublesome second bytes.
    std::vector<std::pair<std::string, std::string>> renamed;  // from, to (Shift JIS)
    owltest::Script script;
    for (std::size_t i = 0; i < Names.size(); ++i) {
        script.Dialog([&renamed](owltest::DialogDriver& d) {
            const std::string from = d.Text(ID_INPUT);
            const std::string to = from.substr(2, 2) + from.substr(0, 2) + from.substr(4);
            renamed.emplace_back(from, to);
            d.SetText(ID_INPUT, to.c_str());
            d.Click(IDOK);
        });
    }
    MarkAll();
    Press('N');
    EXPECT_TRUE(script.Errors().empty());
    ASSERT_EQ(renamed.size(), Names.size());
    for (const auto& [from, to] : renamed) {
        const std::string name = sjis::toUtf8(from);
        EXPECT_FALSE(exists(path('D', "W/" + name))) << name;
        EXPECT_EQ(readFile(path('D', "W/" + sjis::toUtf8(to))), name) << name;
    }
}

TEST_F(JapaneseNames, TypedMaskPicksTheNamesItSpells) {
    MakeAll("W");
    makeFile('D', "W/PLAIN.TXT");
    Open("D:\\W");
    struct Case {
        const char* typed;  // UTF-8
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases = {
        {"ヂテ*.txt", {"ヂテホポ.TXT"}},
        {"*.Ｚ", {"ＡＢＣ.Ｚ"}},
        {"ミム亜唖", {"ミム亜唖"}},
        {"??ソ*.*", {"ァソ表.TXT"}},  // a "?" takes one byte
        {":蔭*.*", {"ァソ表.TXT", "ヂテホポ.TXT", "ミム亜唖", "ＡＢＣ.Ｚ", "PLAIN.TXT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        owltest::Script script;
        const std::string typed = sjis::fromUtf8(c.typed);
        script.Dialog([&typed](owltest::DialogDriver& d) {
            d.SetText(105, typed.c_str());
            d.Click(IDOK);
        });
        Press('Y');
        owltest::Grab(window);  // the listing is read again by the paint
        std::vector<std::string> listed;
        for (std::int32_t i = 0; i < window->count; ++i) {
            const std::string name = window->entries.at(i).name;
            if (name != "." && name != "..") listed.push_back(sjis::toUtf8(name));
        }
        std::sort(listed.begin(), listed.end());
        std::vector<std::string> want = c.listed;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(listed, want);
    }
}
