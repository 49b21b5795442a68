// Running programs: caret expansion, the Run line and its capture files, the
// captured output shown when its command ends or the frame is activated, and
// the first start's capture directory.
#include "fileops_fixture.h"

#include <chrono>
#include <functional>
#include <thread>

#include "settings/settings.h"
#include "fileops/run_command.h"
#include "platform/memory/faults.h"
#include "platform/memory/global_memory.h"
#include "platform/profile/profile.h"
#include "platform/text/sjis.h"
#include "support/recording_programs.h"
#include "viewer/viewer_window.h"

using sjis::operator""_sj;

namespace {

bool waitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class RunCommandTest : public FileOpsTest {
protected:
    void TearDown() override {
        memory::faults::clear();
        FileOpsTest::TearDown();
    }
    // Types a line into the Run dialog that R opens.
    void Run(const char* line) {
        owltest::Script script;
        script.Dialog([line](owltest::DialogDriver& d) {
            EXPECT_EQ(d.Caption(), "Run Exe");
            d.SetText(ID_INPUT, line);
            d.Click(IDOK);
        });
        Press('R');
        EXPECT_TRUE(script.Errors().empty());
    }
    void Activate() {
        SendMessage(frame, WM_ACTIVATE, 1, 0);
        owltest::ProcessEvents();
    }
    // Takes the program's messages until a capture viewer is open.
    bool WaitForViewer() {
        return waitFor([&] {
            owltest::ProcessEvents();
            return !CaptureViewers().empty();
        });
    }
    std::vector<TTempViewerWindow*> CaptureViewers() {
        std::vector<TTempViewerWindow*> found;
        for (HWND w : owltest::MdiChildren(frame))
            if (auto* v = dynamic_cast<TTempViewerWindow*>(w)) found.push_back(v);
        return found;
    }
    static std::string StoredText(TViewerWindow* v) {
        const char* text = static_cast<const char*>(GlobalLock(v->textBlock));
        std::string s;
        for (std::uint32_t i = 0; i < v->textLength; ++i)
            if (text[i]) s += text[i];
        GlobalUnlock(v->textBlock);
        return s;
    }
};

TEST_F(RunCommandTest, ExtensionsAndCarets) {
    struct Case {
        const char* name;
        const char* extension;
        std::string line, expanded;
    };
    const Case cases[] = {
        {"README.TXT", "TXT", "notepad.exe ^.txt", "notepad.exe README.txt"},
        {"LETTER.DOC", "DOC", "prog ^.a ^.b", "prog LETTER.a LETTER.b"},
        {"README", "", "view ^", "view README"},
        {"A.B.C", "B.C", "^^", "AA"},
        {"A^B.TXT", "TXT", "x ^.y", "x A^B.y"},  // a caret in the name is not expanded again
        {"N.TXT", "TXT", "タ ^"_sj, "タ N"_sj},   // タ ends in the byte of "^"
        {"ABCDEFGH.TXT", "TXT", std::string(79, '^'), [] {
             std::string s;
             for (int i = 0; i < 79; ++i) s += "ABCDEFGH";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(ExtensionOf(c.name), c.extension);
        EXPECT_EQ(ExpandCarets(c.line.c_str(), c.name), c.expanded);
    }
}

// The capture appears when its command ends, without the frame being
// activated; a later activation has nothing more to show.
TEST_F(RunCommandTest, ALineEndingInGreaterThanIsCapturedAndShownWhenItEnds) {
    makeFile('C', "SRC/alpha.txt", "a");
    Open("C:\\SRC");
    Run("DIR >");
    EXPECT_EQ(readFile(path('C', "WINDOWS/TEMP/STDOUT.BAT")), "DIR >\\windows\\temp\\stdout.tmp");
    ASSERT_TRUE(WaitForViewer());
    const auto viewers = CaptureViewers();
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers[0]->GetCaption(), "\\windows\\temp\\stdout.tmp");
    EXPECT_NE(StoredText(viewers[0]).find("alpha.txt"), std::string::npos);
    EXPECT_FALSE(exists(path('C', "WINDOWS/TEMP/STDOUT.TMP")));
    EXPECT_FALSE(exists(path('C', "WINDOWS/TEMP/STDOUT.BAT")));
    Activate();
    EXPECT_EQ(CaptureViewers().size(), 1u);  // nothing more to show
}

// A window manager activates the frame as soon as the Run dialog closes:
// an activation while the command still writes shows nothing and leaves the
// capture alone; the whole output is shown when the command ends.
TEST_F(RunCommandTest, ActivationWhileTheCommandRunsWaitsForItsEnd) {
    Open("C:\\");
    Run("sh -c \"echo first; sleep 1; echo last\" >");
    const std::string capture = path('C', "WINDOWS/TEMP/STDOUT.TMP");
    ASSERT_TRUE(waitFor([&] { return readFile(capture) == "first\n"; }));
    Activate();
    EXPECT_TRUE(CaptureViewers().empty());
    EXPECT_TRUE(exists(capture));
    ASSERT_TRUE(WaitForViewer());
    EXPECT_EQ(StoredText(CaptureViewers()[0]), "firstlast");  // lines, without their ends
    EXPECT_FALSE(exists(capture));
}

TEST_F(RunCommandTest, TheCaptureDirectoryDecidesWhereTheFilesGo) {
    makeDir('C', "SRC");
    struct Case {
        const char* temp;     // TEMP in rukan.ini
        const char* batch;    // host path below drive C:, "" when none is written
        const char* content;
        const char* capture;  // where the output lands
    };
    const Case cases[] = {
        {"C:\\", "STDOUT.BAT", "echo hi >C:\\stdout.tmp", "STDOUT.TMP"},
        {"", "SRC/STDOUT.BAT", "echo hi >stdout.tmp", "SRC/STDOUT.TMP"},  // plain names in the current directory
        {"C:\\NOSUCH", "", "", ""},  // no batch file can be made: nothing runs
    };
    RecordingPrograms fake(home(), {"rec"});
    Open("C:\\SRC");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temp);
        WritePrivateProfileString("RUKAN", "TEMP", c.temp, SettingsFile);
        if (!*c.batch) {
            Run("rec >");
            EXPECT_TRUE(fake.none());
            continue;
        }
        Run("echo hi >");
        EXPECT_EQ(readFile(path('C', c.batch)), c.content);
        EXPECT_TRUE(waitFor([&] { return readFile(path('C', c.capture)) == "hi\n"; }));
    }
}

TEST_F(RunCommandTest, OtherLinesStartUnchangedWithoutCapture) {
    RecordingPrograms fake(home(), {"rec"});
    Open("C:\\");
    Run("rec x > ");  // the last character is a blank, not ">"
    RecordingPrograms::Call call;
    ASSERT_TRUE(fake.next(call));
    EXPECT_EQ(call.args, (std::vector<std::string>{"x", ">"}));
    EXPECT_FALSE(exists(path('C', "WINDOWS/TEMP/STDOUT.BAT")));
}

TEST_F(RunCommandTest, WithoutMemoryForTheViewerTheCaptureWaitsForTheNextActivation) {
    Open("C:\\");
    makeFile('C', "WINDOWS/TEMP/stdout.tmp", "output\r\n");
    makeFile('C', "WINDOWS/TEMP/stdout.bat", "x >\\windows\\temp\\stdout.tmp");
    memory::faults::failAbove(TViewerWindow::BlockSize - 1);
    Activate();
    EXPECT_TRUE(CaptureViewers().empty());
    EXPECT_FALSE(exists(path('C', "WINDOWS/TEMP/stdout.bat")));
    EXPECT_TRUE(exists(path('C', "WINDOWS/TEMP/stdout.tmp")));
    memory::faults::clear();
    Activate();
    ASSERT_EQ(CaptureViewers().size(), 1u);
    EXPECT_EQ(StoredText(CaptureViewers()[0]), "output\r");
    EXPECT_FALSE(exists(path('C', "WINDOWS/TEMP/stdout.tmp")));
}

TEST_F(RunCommandTest, AFreshUsersCaptureWorksFromAnotherDrive) {
    SeedCaptureDirectory();
    char temp[81];
    GetPrivateProfileString("RUKAN", "TEMP", "(none)", temp, sizeof temp, SettingsFile);
    EXPECT_STREQ(temp, "C:\\WINDOWS\\TEMP");

    makeFile('D', "SRC/beta.txt", "b");
    Open("D:\\SRC");  // the frame reads TEMP now
    Run("DIR >");
    ASSERT_TRUE(WaitForViewer());
    ASSERT_EQ(CaptureViewers().size(), 1u);
    EXPECT_NE(StoredText(CaptureViewers()[0]).find("beta.txt"), std::string::npos);
    EXPECT_EQ(CaptureViewers()[0]->GetCaption(), "C:\\WINDOWS\\TEMP\\stdout.tmp");

    // An installation that has its settings keeps them as they are.
    WritePrivateProfileString("RUKAN", "TEMP", "D:\\", SettingsFile);
    SeedCaptureDirectory();
    GetPrivateProfileString("RUKAN", "TEMP", "(none)", temp, sizeof temp, SettingsFile);
    EXPECT_STREQ(temp, "D:\\");
}

}  // namespace
