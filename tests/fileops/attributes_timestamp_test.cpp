// Attr and Time through the file window: the dialogs start from the first
// selected entry and set every one; the timestamp's digit and range checks.
#include <string>
#include <vector>

#include "fileops_fixture.h"

class AttrTime : public FileOpsTest {};

TEST_F(AttrTime, AttributesShowTheFirstEntryAndOkGivesEveryEntryTheCheckedBits) {
    makeFile('D', "W/A.TXT");
    makeFile('D', "W/B.TXT");
    ASSERT_EQ(dos::setfileattr("D:\\W\\A.TXT", dos::ReadOnly | dos::System), 0);
    ASSERT_EQ(dos::setfileattr("D:\\W\\B.TXT", dos::Archive | dos::Hidden), 0);
    Open("D:\\W");
    Mark({"A.TXT", "B.TXT"});
    const bool aFirst = IndexOf("A.TXT") < IndexOf("B.TXT");
    std::vector<bool> shown;
    owltest::Script script;
    script.Dialog([&](owltest::DialogDriver& d) {
        for (int id = 101; id <= 104; ++id) shown.push_back(d.Checked(id));
        for (int id = 101; id <= 104; ++id)
            if (d.Checked(id)) d.Click(id);
        d.Click(101);  // read-only
        d.Click(104);  // archive
        d.Click(IDOK);
    });
    Press('A');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(shown, aFirst ? (std::vector<bool>{true, false, true, false}) : (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(AttrOf("D:\\W\\A.TXT"), dos::ReadOnly | dos::Archive);
    EXPECT_EQ(AttrOf("D:\\W\\B.TXT"), dos::ReadOnly | dos::Archive);

    // Every box cleared: attribute 0, which the listing never finds again.
    script.Dialog([](owltest::DialogDriver& d) {
        for (int id = 101; id <= 104; ++id)
            if (d.Checked(id)) d.Click(id);
        d.Click(IDOK);
    });
    PutCursorOn("A.TXT");
    Press('A');
    EXPECT_EQ(AttrOf("D:\\W\\A.TXT"), 0);
    for (std::int32_t i = 0; i < window->count; ++i) EXPECT_STRNE(window->entries.at(i).name, "A.TXT");

    // Cancel changes nothing.
    script.DialogButton(IDCANCEL);
    PutCursorOn("B.TXT");
    Press('A');
    EXPECT_EQ(AttrOf("D:\\W\\B.TXT"), dos::ReadOnly | dos::Archive);
}

TEST_F(AttrTime, TimestampFieldsAndTheirChecks) {
    makeFile('D', "W/A.TXT");
    makeFile('D', "W/B.TXT");
    const std::uint16_t date = dos::dosDate(1994, 5, 7), time = dos::dosTime(13, 45, 30);
    for (const char* p : {"D:\\W\\A.TXT", "D:\\W\\B.TXT"}) {
        dos::HFILE f = dos::_lopen(p, dos::OF_READWRITE);
        ASSERT_NE(f, dos::HFILE_ERROR);
        dos::setftime(f, date, time);
        dos::_lclose(f);
    }
    Open("D:\\W");
    struct Case {
        const char* what;
        std::vector<const char*> fields;  // typed into 101..106; null keeps the field
        int focus;                        // the field that keeps the dialog open, 0 = it closes
        int year, month, day, hour, minute, second;  // what both files hold afterwards (year 0: not checked)
    };
    const Case cases[] = {
        {"a non-digit", {"19x4"}, 101, 1994, 5, 7, 13, 45, 30},
        {"year 1979", {"1979"}, 101, 1994, 5, 7, 13, 45, 30},
        {"month 13", {nullptr, "13"}, 102, 1994, 5, 7, 13, 45, 30},
        {"day 0", {nullptr, nullptr, "0"}, 103, 1994, 5, 7, 13, 45, 30},
        {"hour 24", {nullptr, nullptr, nullptr, "24"}, 104, 1994, 5, 7, 13, 45, 30},
        {"minute 60", {nullptr, nullptr, nullptr, nullptr, "60"}, 105, 1994, 5, 7, 13, 45, 30},
        {"second 60", {nullptr, nullptr, nullptr, nullptr, nullptr, "60"}, 106, 1994, 5, 7, 13, 45, 30},
        {"an empty year counts as 0", {""}, 101, 1994, 5, 7, 13, 45, 30},
        {"second 31 is stored as 30", {"2003", "12", "31", "0", "5", "31"}, 0, 2003, 12, 31, 0, 5, 30},
        // No calendar check: accepted as typed (the host then keeps the day after April 30).
        {"day 31 of a 30-day month", {"2003", "4", "31"}, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Mark({"A.TXT", "B.TXT"});
        std::vector<std::string> shown;
        int focus = -1;
        owltest::Script script;
        script.Dialog([&](owltest::DialogDriver& d) {
            for (int id = 101; id <= 106; ++id) shown.push_back(d.Text(id));
            for (std::size_t i = 0; i < c.fields.size(); ++i) {
                if (!c.fields[i]) continue;
                auto* edit = dynamic_cast<TEdit*>(GetDlgItem(&d.Dialog(), 101 + static_cast<int>(i)));
                ASSERT_NE(edit, nullptr);
                edit->Clear();
                d.Type(101 + static_cast<int>(i), c.fields[i]);
            }
            d.Click(IDOK);
            focus = d.Dialog().Ended() ? 0 : d.FocusId();
            if (!d.Dialog().Ended()) d.Click(IDCANCEL);
        });
        Press('T', false, true);  // Ctrl+T
        EXPECT_TRUE(script.Errors().empty()) << c.what;
        EXPECT_EQ(shown, (std::vector<std::string>{"1994", "5", "7", "13", "45", "30"})) << c.what;
        EXPECT_EQ(focus, c.focus) << c.what;
        for (const char* p : {"D:\\W\\A.TXT", "D:\\W\\B.TXT"}) {
            std::uint16_t d = 0, t = 0;
            ASSERT_TRUE(TimeOf(p, d, t));
            if (c.year == 0) continue;
            EXPECT_EQ(d, dos::dosDate(c.year, c.month, c.day)) << c.what << p;
            EXPECT_EQ(t, dos::dosTime(c.hour, c.minute, c.second)) << c.what << p;
        }
        for (const char* p : {"D:\\W\\A.TXT", "D:\\W\\B.TXT"}) {
            dos::HFILE f = dos::_lopen(p, dos::OF_READWRITE);
            dos::setftime(f, date, time);
            dos::_lclose(f);
        }
    }
}

TEST_F(AttrTime, TimestampOnADirectory) {
    makeFile('D', "W/A.TXT");
    makeFile('D', "W/Z.TXT");
    makeDir('D', "W/DIR");
    Open("D:\\W");
    // A directory first: the dialog closes at once.
    PutCursorOn("DIR");
    owltest::Script script;
    bool opened = false;
    script.Dialog([&](owltest::DialogDriver&) { opened = true; });
    Press('T', false, true);
    EXPECT_EQ(script.Pending(), 1u);  // never shown: it ended in its set-up
    EXPECT_FALSE(opened);

    // A directory later in the selection: the files before it change, then the dialog closes as cancelled.
    owltest::Script second;
    Mark({"A.TXT", "DIR", "Z.TXT"});
    const int a = IndexOf("A.TXT"), dir = IndexOf("DIR"), z = IndexOf("Z.TXT");
    second.Dialog([](owltest::DialogDriver& d) {
        d.SetText(101, "2000");
        d.SetText(102, "1");
        d.SetText(103, "2");
        d.Click(IDOK);
    });
    Press('T', false, true);
    EXPECT_TRUE(second.Errors().empty());
    std::uint16_t d = 0, t = 0;
    TimeOf("D:\\W\\A.TXT", d, t);
    EXPECT_EQ(d == dos::dosDate(2000, 1, 2), a < dir);
    TimeOf("D:\\W\\Z.TXT", d, t);
    EXPECT_EQ(d == dos::dosDate(2000, 1, 2), z < dir);
}
