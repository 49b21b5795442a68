// The shared display font: created from a face name with the cell size of
// XSIZE and YSIZE, then measured.
#include "listing/display_font.h"

#include <cstring>

#include "settings/settings.h"
#include "listing/file_window.h"
#include "platform/owl/testing/driver.h"
#include "platform/profile/profile.h"
#include "support/owl_fixture.h"
#include "support/temp_drives.h"

namespace {

class DisplayFontTest : public TempDrives {
protected:
    void SetUp() override {
        TestApp();
        frame = new TMDIFrame("T", "NONE");
        ASSERT_TRUE(TestApp().MakeWindow(frame));
        window = static_cast<TFileWindow*>(TestApp().MakeWindow(new TFileWindow(frame, "ZT")));
        ASSERT_NE(window, nullptr);
        saved = {displayFont, charWidth, lineHeight};
    }
    void TearDown() override {
        dropFont();
        displayFont = saved.font;
        charWidth = saved.width;
        lineHeight = saved.height;
        frame->ShutDownWindow();
        owltest::ProcessEvents();
    }
    // Deletes a font the test made, leaving none.
    void dropFont() {
        if (displayFont != saved.font) DeleteObject(displayFont);
        displayFont = nullptr;
    }
    void create(const char* face) {
        std::strcpy(window->workText, face);
        CreateDisplayFont(window);
        MeasureDisplayFont(window);
    }
    TMDIFrame* frame = nullptr;
    TFileWindow* window = nullptr;
    struct {
        HFONT font;
        std::int16_t width, height;
    } saved{};
};

TEST_F(DisplayFontTest, CellSizeComesFromXsizeAndYsize) {
    struct Case {
        const char *face, *xsize, *ysize;
        int width, height;
    } cases[] = {{"SYSTEM", nullptr, nullptr, 8, 16}, {"system", "10", "20", 10, 20}, {"System", "8", "16", 8, 16}};
    for (const Case& c : cases) {
        WritePrivateProfileString("RUKAN", "XSIZE", c.xsize, SettingsFile);
        WritePrivateProfileString("RUKAN", "YSIZE", c.ysize, SettingsFile);
        dropFont();
        create(c.face);
        EXPECT_NE(displayFont, nullptr) << c.face;
        EXPECT_EQ(charWidth, c.width) << c.face;
        EXPECT_EQ(lineHeight, c.height) << c.face;
    }
}

TEST_F(DisplayFontTest, UnknownFaceKeepsTheFontItHad) {
    create("SYSTEM");
    HFONT before = displayFont;
    ASSERT_NE(before, nullptr);
    create("NO SUCH FACE 123");
    EXPECT_EQ(displayFont, before);
    EXPECT_EQ(charWidth, 8);
    // At the first creation an unknown face leaves no font at all; the cell
    // is measured from the device context's own font.
    dropFont();
    create("NO SUCH FACE 123");
    EXPECT_EQ(displayFont, nullptr);
    EXPECT_GT(charWidth, 0);
    EXPECT_GT(lineHeight, 0);
}

}  // namespace
