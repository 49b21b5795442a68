#include "settings/settings.h"

#include "platform/dos/dos.h"
#include "support/temp_drives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

class SettingsFileTest : public TempDrives {
protected:
    SettingsFileTest() { std::memset(&Settings, 0, sizeof Settings); }
    std::string ini() const { return dos::windowsDirectory() + "/rukan.ini"; }
    void put(const std::string& text) const { std::ofstream(ini(), std::ios::binary) << text; }
};

TEST_F(SettingsFileTest, FirstStartReadsDefaultsAndWritesThemWithoutHome) {
    readSettings();
    EXPECT_STREQ(Settings.editor, "NOTEPAD");
    EXPECT_STREQ(Settings.viewer, "");
    EXPECT_STREQ(Settings.fontName, "SYSTEM");
    EXPECT_STREQ(Settings.homeDir, ".");
    EXPECT_EQ(Settings.outMode, 1);
    EXPECT_EQ(Settings.tabWidth, 4);
    EXPECT_EQ(Settings.pagerWidth, 80);

    writeSettings();
    EXPECT_EQ(readFile(ini()),
              "[RUKAN]\r\nEDITOR=NOTEPAD\r\nVIEWER=\r\nFONT=SYSTEM\r\nOUTMODE=1\r\n"
              "\r\n[RKVIEW]\r\nTAB=4\r\nWIDTH=80\r\n");

    // An emptied editor is written empty and read back empty, not as the default.
    Settings.editor[0] = '\0';
    writeSettings();
    std::strcpy(Settings.editor, "stale");
    readSettings();
    EXPECT_STREQ(Settings.editor, "");
}

TEST_F(SettingsFileTest, HandWrittenValuesAreCutAndReadAsNumbers) {
    const std::string longEditor(40, 'e'), longHome(100, 'h');
    const std::string font = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック
    put("[RUKAN]\r\nEDITOR=" + longEditor + "\r\nVIEWER=C:\\BIN\\LESS.EXE\r\nFONT=" + font
        + "\r\nHOME=" + longHome + "\r\nOUTMODE=3\r\n[RKVIEW]\r\nTAB=2\r\nWIDTH=12a\r\n");
    readSettings();
    EXPECT_EQ(Settings.editor, longEditor.substr(0, 29));
    EXPECT_STREQ(Settings.viewer, "C:\\BIN\\LESS.EXE");
    EXPECT_EQ(Settings.fontName, font);
    EXPECT_EQ(Settings.homeDir, longHome.substr(0, 80));
    EXPECT_EQ(Settings.outMode, 3);
    EXPECT_EQ(Settings.tabWidth, 2);
    EXPECT_EQ(Settings.pagerWidth, 12);

    // Not numbers, and numbers too large for the 16-bit fields.
    put("[RUKAN]\r\nOUTMODE=70000\r\n[RKVIEW]\r\nTAB=-70000\r\nWIDTH=abc\r\n");
    readSettings();
    EXPECT_EQ(Settings.outMode, 32767);
    EXPECT_EQ(Settings.tabWidth, -32768);
    EXPECT_EQ(Settings.pagerWidth, 0);
}

TEST_F(SettingsFileTest, WritingLeavesTheOtherKeysAlone) {
    const std::string before =
        "[RUKAN]\r\nX=10\r\nY=20\r\nTEMP=C:\\TMP\r\nHOME=D:\\WORK\r\nEDITOR=vi\r\nXSIZE=10\r\n";
    put(before);
    readSettings();
    // A field filled to its last byte is written up to its end and no further.
    std::memset(Settings.editor, 'e', sizeof Settings.editor);
    std::strcpy(Settings.homeDir, "C:\\ELSEWHERE");  // never written
    Settings.outMode = 2;
    writeSettings();
    EXPECT_EQ(readFile(ini()),
              "[RUKAN]\r\nX=10\r\nY=20\r\nTEMP=C:\\TMP\r\nHOME=D:\\WORK\r\nEDITOR=" + std::string(30, 'e')
                  + "\r\nXSIZE=10\r\nVIEWER=\r\nFONT=SYSTEM\r\nOUTMODE=2\r\n\r\n[RKVIEW]\r\nTAB=4\r\nWIDTH=80\r\n");
}

TEST_F(SettingsFileTest, AFailedWriteIsIgnored) {
    // rukan.ini is a directory: nothing can be written or read there.
    ASSERT_EQ(dos::mkdir("C:\\WINDOWS\\RUKAN.INI"), 0);
    readSettings();
    std::strcpy(Settings.editor, "vi");
    writeSettings();
    readSettings();
    EXPECT_STREQ(Settings.editor, "NOTEPAD");
}

}  // namespace
