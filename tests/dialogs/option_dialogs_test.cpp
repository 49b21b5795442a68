// The sort, mask and settings dialogs, run from a file window with the keys
// that open them, their answers scripted.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/settings.h"
#include "listing/file_window_fixture.h"
#include "platform/profile/profile.h"

namespace {

class OptionDialogs : public FileWindowTest {
protected:
    void SetUp() override {
        FileWindowTest::SetUp();
        // Names, sizes and dates in different orders.
        struct F {
            const char* name;
            int size;
            std::time_t mtime;
        } files[] = {{"B.TXT", 300, 1000000000}, {"A.DOC", 100, 1100000000}, {"C.BAT", 200, 900000000},
                     {"D.TXT", 50, 1200000000}};
        for (const F& f : files) makeFile('D', f.name, std::string(f.size, 'x'), f.mtime);
        makeDir('D', "SUB");
    }
    static bool inOrder(TFileWindow* w, std::uint16_t code) {
        FnameComparator cmp = comparatorFor(code);
        for (int i = 1; i < w->count; ++i)
            if (cmp(w->entries.at(i - 1), w->entries.at(i)) > 0) return false;
        return true;
    }
    static std::string readAll(const std::string& hostPath) {
        std::ifstream in(hostPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string iniPath() const { return home() + "/drive_c/WINDOWS/rukan.ini"; }
};

TEST_F(OptionDialogs, SortDialogOpensCentredOnNameAscending) {
    TFileWindow* w = open("D:\\");
    owltest::Script script;
    RECT rect{};
    int focus = 0;
    bool name = false, up = false;
    script.Dialog([&](owltest::DialogDriver& d) {
        rect = d.WindowRect();
        focus = d.FocusId();
        name = d.Checked(101);
        up = d.Checked(106);
        d.Click(IDCANCEL);
    });
    w->entries.setSortCode(SortBySize | SortDown);
    key(w, 'S');
    EXPECT_TRUE(name && up);
    EXPECT_EQ(focus, 101);
    EXPECT_EQ(script.Log().at(0).caption, "SORT");
    // Centred as measured when it was placed; the frame it gets when it is
    // shown may add a pixel or two on each side.
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    EXPECT_NEAR(rect.left, GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2, 2);
    EXPECT_NEAR(rect.top, GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2, 2);
    EXPECT_GT(rect.left, 10);
    EXPECT_EQ(w->entries.sortCode(), SortBySize | SortDown);  // Cancel changes nothing
}

TEST_F(OptionDialogs, SortDialogLettersPickTheOrder) {
    struct Case {
        const char* keys;
        bool focusOnOk;
        std::uint16_t code;
    } cases[] = {
        {"D", false, 0x41}, {"TU", false, 0x28}, {"XN", false, 0x21}, {"ES", false, 0x24},
        {"SDU", false, 0x24}, {"D", true, 0x21},  // with the focus on O.K. letters do nothing
    };
    TFileWindow* w = open("D:\\");
    for (const Case& c : cases) {
        owltest::Script script;
        script.Dialog([&](owltest::DialogDriver& d) {
            if (c.focusOnOk) d.Focus(IDOK);
            for (const char* k = c.keys; *k; ++k) d.Key(*k);
            d.Click(IDOK);
        });
        w->Refresh(FALSE);
        // Marks survive the sort, and marked entries go behind unmarked ones.
        w->entries.at(indexOf(w, "A.DOC")).attr |= TFname::Marked;
        key(w, 'S');
        EXPECT_EQ(w->entries.sortCode(), c.code) << c.keys;
        EXPECT_TRUE(inOrder(w, c.code)) << c.keys;
        const int marked = indexOf(w, "A.DOC");
        EXPECT_TRUE(w->entries.at(marked).attr & TFname::Marked) << c.keys;
        EXPECT_EQ(marked, w->count - 1) << c.keys;
        EXPECT_TRUE(script.Errors().empty());
        w->entries.setSortCode(SortNone);
    }
}

TEST_F(OptionDialogs, SortNoneRereadsTheDirectoryInItsOrder) {
    TFileWindow* w = open("D:\\");
    std::vector<std::string> directoryOrder;
    for (int i = 0; i < w->count; ++i) directoryOrder.push_back(w->entries.at(i).name);
    owltest::Script script;
    script.Dialog([](owltest::DialogDriver& d) {
        d.Key('D');
        d.Click(IDOK);
    });
    key(w, 'S');
    w->entries.at(0).attr |= TFname::Marked;
    script.Dialog([](owltest::DialogDriver& d) {
        d.Key('X');
        d.Click(IDOK);
    });
    key(w, 'S');
    EXPECT_EQ(w->entries.sortCode(), SortNone);
    std::vector<std::string> now;
    for (int i = 0; i < w->count; ++i) {
        now.push_back(w->entries.at(i).name);
        EXPECT_FALSE(w->entries.at(i).attr & TFname::Marked);
    }
    EXPECT_EQ(now, directoryOrder);
}

TEST_F(OptionDialogs, MaskDialogSetsPatternAndAttributes) {
    ASSERT_EQ(dos::setfileattr("D:\\B.TXT", 0x21), 0);
    ASSERT_EQ(dos::setfileattr("D:\\D.TXT", 0x22), 0);
    makeDir('D', "DIR.TXT");
    TFileWindow* w = open("D:\\");
    owltest::Script script;
    bool allChecked = false;
    std::string shown;
    script.Dialog([&](owltest::DialogDriver& d) {
        allChecked = d.Checked(101) && d.Checked(102) && d.Checked(103) && d.Checked(104);
        shown = d.Text(105);
        d.Click(104);
        d.SetText(105, "*.txt");
        d.Click(IDOK);
    });
    w->cursor = 2;
    key(w, 'Y');
    EXPECT_TRUE(allChecked);
    EXPECT_EQ(shown, "*.*");
    EXPECT_EQ(w->walker.attributeMask, 0x17);
    EXPECT_EQ(w->walker.mask.pattern(), "*.TXT");
    EXPECT_EQ(w->cursor, 0);
    grab(w);
    // The archived-only text file is gone; read-only, hidden and directories stay.
    EXPECT_EQ(w->count, 3);
    for (const char* name : {"B.TXT", "D.TXT", "DIR.TXT"}) EXPECT_GE(indexOf(w, name), 0) << name;

    // Opened again it shows the defaults, and OK without changes restores them;
    // the pattern takes at most 14 characters.
    script.Dialog([&](owltest::DialogDriver& d) {
        allChecked = d.Checked(101) && d.Checked(102) && d.Checked(103) && d.Checked(104);
        d.SetText(105, "ABCDEFGHIJKLMNOPQ");
        shown = d.Text(105);
        d.SetText(105, "*.*");
        d.Click(IDOK);
    });
    key(w, 'Y');
    EXPECT_TRUE(allChecked);
    EXPECT_EQ(shown, "ABCDEFGHIJKLMN");
    EXPECT_EQ(w->walker.attributeMask, 0x37);
    EXPECT_EQ(w->walker.mask.pattern(), "*.*");
    // Cancel keeps what was set.
    w->walker.attributeMask = 0x11;
    script.Dialog([](owltest::DialogDriver& d) {
        d.Click(101);
        d.Click(IDCANCEL);
    });
    key(w, 'Y');
    EXPECT_EQ(w->walker.attributeMask, 0x11);
}

TEST_F(OptionDialogs, SettingsDialogStartsFromTheFileAndOkWritesIt) {
    TFileWindow* w = open("D:\\");
    owltest::Script script;
    std::string editor, viewer, font, width;
    bool r101 = false, r105 = false;
    script.Dialog([&](owltest::DialogDriver& d) {
        editor = d.Text(103);
        viewer = d.Text(104);
        font = d.Text(108);
        width = d.Text(107);
        r101 = d.Checked(101) && !d.Checked(102);
        r105 = d.Checked(105) && !d.Checked(106);
        d.Click(IDOK);
    });
    key(w, 'O');
    EXPECT_EQ(editor, "NOTEPAD");
    EXPECT_EQ(viewer, "");
    EXPECT_EQ(font, "SYSTEM");
    EXPECT_EQ(width, "80");
    EXPECT_TRUE(r101 && r105);
    char value[40];
    struct Key {
        const char *section, *key, *value;
    } written[] = {{"RUKAN", "EDITOR", "NOTEPAD"}, {"RUKAN", "VIEWER", ""}, {"RUKAN", "FONT", "SYSTEM"},
                   {"RUKAN", "OUTMODE", "1"},      {"RKVIEW", "TAB", "4"},  {"RKVIEW", "WIDTH", "80"}};
    for (const Key& k : written) {
        GetPrivateProfileString(k.section, k.key, "(missing)", value, sizeof value, SettingsFile);
        EXPECT_STREQ(value, k.value) << k.key;
    }
    GetPrivateProfileString("RUKAN", "HOME", "(missing)", value, sizeof value, SettingsFile);
    EXPECT_STREQ(value, "(missing)");
}

TEST_F(OptionDialogs, SettingsDialogFieldsAndHandWrittenValues) {
    WritePrivateProfileString("RUKAN", "OUTMODE", "3", SettingsFile);
    WritePrivateProfileString("RKVIEW", "TAB", "2", SettingsFile);
    TFileWindow* w = open("D:\\");
    struct Case {
        const char* width;
        int wantWidth;
    } cases[] = {{"12a", 12}, {"abc", 0}, {"999", 99}};
    for (const Case& c : cases) {
        owltest::Script script;
        bool r102 = false, r106 = false;
        script.Dialog([&](owltest::DialogDriver& d) {
            r102 = d.Checked(102);
            r106 = d.Checked(106);
            d.Focus(103);
            d.SetCaret(103, 0, static_cast<int>(d.Text(103).size()));
            d.Key(VK_DELETE);
            d.SetText(107, c.width);
            d.Click(IDOK);
        });
        key(w, 'O');
        EXPECT_TRUE(r102 && r106) << c.width;
        EXPECT_EQ(Settings.pagerWidth, c.wantWidth) << c.width;
        EXPECT_EQ(GetPrivateProfileInt("RKVIEW", "WIDTH", -1, SettingsFile), c.wantWidth);
        EXPECT_EQ(GetPrivateProfileInt("RUKAN", "OUTMODE", -1, SettingsFile), 2);
        EXPECT_EQ(GetPrivateProfileInt("RKVIEW", "TAB", -1, SettingsFile), 8);
        EXPECT_EQ(w->displayMode, 2);
        // An emptied editor is written empty and read back empty.
        readSettings();
        EXPECT_STREQ(Settings.editor, "");
    }
    // Cancel after changing fields leaves the file as it was.
    const std::string before = readAll(iniPath());
    owltest::Script script;
    script.Dialog([](owltest::DialogDriver& d) {
        d.SetText(103, "VI");
        d.Click(101);
        d.Click(IDCANCEL);
    });
    key(w, 'O');
    EXPECT_EQ(readAll(iniPath()), before);
    EXPECT_EQ(w->displayMode, 2);
}

}  // namespace
