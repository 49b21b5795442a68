// The Font command (key F): a face picked in FONT LIST becomes the display
// font for the rest of the run and the window lays itself out again; Cancel,
// or OK with nothing picked, changes nothing.
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "listing/display_font.h"
#include "settings/settings.h"
#include "listing/file_window_fixture.h"
#include "platform/profile/profile.h"

namespace {

class FontCommandTest : public FileWindowTest {
protected:
    void SetUp() override {
        FileWindowTest::SetUp();
        for (int i = 0; i < 100; ++i) makeFile('D', "F" + std::to_string(1000 + i) + ".TXT", "x");
        window = open("D:\\", 20, 3);
        grab(window);
        window->Scroller->ScrollTo(3, 0);
        ASSERT_EQ(window->FirstColumn(), 3);
        before = {displayFont, charWidth, lineHeight};
    }
    void TearDown() override {
        // The font of the rest of the program's tests is the FONT setting's.
        WritePrivateProfileString("RUKAN", "XSIZE", nullptr, SettingsFile);
        WritePrivateProfileString("RUKAN", "YSIZE", nullptr, SettingsFile);
        readSettings();
        std::strcpy(window->workText, Settings.fontName);
        CreateDisplayFont(window);
        MeasureDisplayFont(window);
        FileWindowTest::TearDown();
    }

    // Runs the command through its key with the dialog worked by `actions`.
    void runFont(const std::function<void(owltest::DialogDriver&)>& actions) {
        owltest::Script script;
        script.Dialog(actions);
        key(window, 'F');
        EXPECT_TRUE(script.Errors().empty()) << script.Errors().front();
        ASSERT_EQ(script.Log().size(), 1u);
        EXPECT_EQ(script.Log()[0].resource, "DIALOG_2");
    }

    // The face of a font, as a device context reports it.
    std::string faceOf(HFONT font) {
        HDC dc = GetDC(window);
        SelectObject(dc, font);
        char face[LF_FACESIZE] = {};
        GetTextFace(dc, sizeof face, face);
        ReleaseDC(window, dc);
        return face;
    }

    TFileWindow* window = nullptr;
    struct {
        HFONT font;
        std::int16_t width, height;
    } before{};
};

// A listed face other than the one in use, so that choosing it shows.
int otherFace(owltest::DialogDriver& d) {
    const std::vector<std::string> items = d.Items(101);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] != "System") return static_cast<int>(i);
    return -1;
}

TEST_F(FontCommandTest, DialogListsTheInstalledFacesSortedWithNothingSelected) {
    std::vector<std::string> items;
    runFont([&](owltest::DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "FONT LIST");
        EXPECT_EQ(d.Selection(101), -1);
        EXPECT_EQ(d.FocusId(), 101);
        items = d.Items(101);
        d.Click(IDCANCEL);
    });
    EXPECT_NE(std::find(items.begin(), items.end(), "System"), items.end());
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
}

// OK, Enter in the list and a double-click all apply the face at once: the
// font, its cell size (XSIZE and YSIZE asked for), the scroller's units,
// the rows, and the first column in view. The FONT setting stays.
TEST_F(FontCommandTest, ChosenFaceBecomesTheDisplayFontAndTheWindowLaysOut) {
    const std::function<void(owltest::DialogDriver&, int)> ways[] = {
        [](owltest::DialogDriver& d, int i) { d.Select(101, i); d.Click(IDOK); },
        [](owltest::DialogDriver& d, int i) { d.Select(101, i); d.Key(VK_RETURN); },
        [](owltest::DialogDriver& d, int i) { d.DoubleClick(101, i); },
    };
    WritePrivateProfileString("RUKAN", "FONT", "System", SettingsFile);
    WritePrivateProfileString("RUKAN", "XSIZE", "10", SettingsFile);
    WritePrivateProfileString("RUKAN", "YSIZE", "24", SettingsFile);
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE(way);
        std::strcpy(window->workText, "System");
        CreateDisplayFont(window);
        MeasureDisplayFont(window);
        window->Scroller->ScrollTo(3, 0);
        HFONT old = displayFont;
        std::string chosen;
        runFont([&](owltest::DialogDriver& d) {
            const int i = otherFace(d);
            ASSERT_GE(i, 0) << "no face but System installed";
            chosen = d.Items(101)[static_cast<std::size_t>(i)];
            ways[way](d, i);
        });
        EXPECT_EQ(std::string(window->workText), chosen);
        ASSERT_NE(displayFont, old);
        EXPECT_EQ(faceOf(displayFont), chosen);
        EXPECT_GT(lineHeight, before.height);  // 24 pixels asked for, 16 before
        EXPECT_EQ(window->Scroller->XUnit, charWidth * window->colWidth);
        EXPECT_EQ(window->Scroller->YUnit, lineHeight);
        RECT rc;
        GetClientRect(window, &rc);
        EXPECT_EQ(window->rows, (rc.bottom - rc.top) / lineHeight);
        EXPECT_EQ(window->FirstColumn(), 0);
        char font[32];
        GetPrivateProfileString("RUKAN", "FONT", "", font, sizeof font, SettingsFile);
        EXPECT_STREQ(font, "System");
    }
}

// The window reads its directory again as it lays out: marks go and a file
// made since the last scan appears.
TEST_F(FontCommandTest, ChosenFaceRefreshesTheListing) {
    window->entries.at(0).attr |= TFname::Marked;
    window->entries.at(5).attr |= TFname::Marked;
    makeFile('D', "NEWFILE.TXT", "x");
    const int count = window->count;
    runFont([](owltest::DialogDriver& d) {
        d.Select(101, otherFace(d));
        d.Click(IDOK);
    });
    EXPECT_EQ(window->count, count + 1);
    EXPECT_GE(indexOf(window, "NEWFILE.TXT"), 0);
    for (int i = 0; i < window->count; ++i)
        EXPECT_FALSE(window->entries.at(i).attr & TFname::Marked) << i;
}

// Cancel, and OK with no face picked, leave everything as it was, even when
// workText holds a face that would match (the FONT setting) and XSIZE and
// YSIZE have changed since the font was made, or holds a tree path.
TEST_F(FontCommandTest, CancelOrOkWithoutAFaceChangesNothing) {
    struct Case {
        const char* what;
        const char* workText;
        int button;
    } cases[] = {
        {"Cancel", "System", IDCANCEL},
        {"OK, nothing selected, FONT setting in workText", "System", IDOK},
        {"OK, nothing selected, a path in workText", "D:\\SUB", IDOK},
    };
    WritePrivateProfileString("RUKAN", "XSIZE", "10", SettingsFile);
    WritePrivateProfileString("RUKAN", "YSIZE", "24", SettingsFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(window->workText, c.workText);
        const std::int16_t rows = window->rows;
        runFont([&](owltest::DialogDriver& d) { d.Click(c.button); });
        EXPECT_EQ(displayFont, before.font);
        EXPECT_EQ(charWidth, before.width);
        EXPECT_EQ(lineHeight, before.height);
        EXPECT_STREQ(window->workText, c.workText);
        EXPECT_EQ(window->rows, rows);
        EXPECT_EQ(window->FirstColumn(), 3);
    }
}

// Another window keeps its layout until its own next one, and paints with
// the new font's cell size.
TEST_F(FontCommandTest, OtherWindowsKeepTheirLayout) {
    makeFile('D', "SUB/A.TXT", "x");
    TFileWindow* other = open("D:\\SUB", 10, 2);
    const long unit = other->Scroller->XUnit;
    const std::int16_t columns = other->columns, rows = other->rows;
    WritePrivateProfileString("RUKAN", "YSIZE", "24", SettingsFile);
    runFont([](owltest::DialogDriver& d) {
        d.Select(101, otherFace(d));
        d.Click(IDOK);
    });
    ASSERT_NE(displayFont, before.font);
    EXPECT_EQ(other->Scroller->XUnit, unit);
    EXPECT_EQ(other->columns, columns);
    EXPECT_EQ(other->rows, rows);
}

}  // namespace
