// The command line: the words the program takes (Qt's own options left to
// Qt), and the start directory given as a host or a DOS path, where the
// first file window opens.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/filer_application.h"
#include "listing/file_window.h"
#include "platform/dos/dos.h"
#include "platform/owl/testing/driver.h"
#include "resources/frame_resources.h"
#include "app/file_window_commands.h"
#include "support/owl_fixture.h"
#include "support/temp_drives.h"

namespace {

// Each case runs its words through TakeArguments and then ParseCommandLine, so what Qt takes is
// gone before the program's words are read: "-platformx" is refused because only Qt's exact option
// names are taken, and "--" makes "-dir" a directory rather than an option.
TEST(CommandLine, WordsGiveAnActionADirectoryOrOneLineOfRefusal) {
    using A = TCommandLine::Action;
    // Only the number of words in qtKept is checked, against how many words TakeArguments held
    // back from the program.
    struct Case {
        std::vector<const char*> argv;  // after the program's name
        A action;
        const char* directory;
        std::vector<std::string> qtKept;  // what Qt is handed besides the program's name
    } cases[] = {
        {{}, A::Start, "", {}},
        {{"/tmp"}, A::Start, "/tmp", {}},
        {{"D:\\WORK"}, A::Start, "D:\\WORK", {}},
        {{"--help"}, A::Help, "", {}},
        {{"-h", "/tmp"}, A::Help, "/tmp", {}},
        {{"--version"}, A::Version, "", {}},
        {{"--version", "--help"}, A::Version, "", {}},
        {{"--bogus"}, A::Refuse, "", {}},
        {{"/tmp", "-x"}, A::Refuse, "", {}},
        {{"/tmp", "/usr"}, A::Refuse, "", {}},
        {{""}, A::Refuse, "", {}},
        {{"--", "-dir"}, A::Start, "-dir", {}},
        {{"-platform", "offscreen", "/tmp"}, A::Start, "/tmp", {"-platform", "offscreen"}},
        {{"--style=fusion", "-reverse", "--version"}, A::Version, "", {"--style=fusion", "-reverse"}},
        {{"-display", ":3", "-stylesheet", "a.qss", "x"}, A::Start, "x", {"-display", ":3", "-stylesheet", "a.qss"}},
        {{"-platformx"}, A::Refuse, "", {}},  // only Qt's own names
    };
    for (const Case& c : cases) {
        // The first word stands for the program's name, so argv.size() - 1 is the number of words
        // a case gives.
        std::vector<char*> argv{const_cast<char*>("rukan")};
        std::string trace;
        for (const char* w : c.argv) {
            argv.push_back(const_cast<char*>(w));
            // The trace joins the case's words, so a failing case is named by what it was given.
            trace += std::string(" ") + w;
        }
        SCOPED_TRACE(trace);
        const std::vector<std::string> words = TakeArguments(static_cast<int>(argv.size()), argv.data());
        const TCommandLine line = ParseCommandLine(words);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.directory, c.directory);
        // A problem is described exactly when the line is refused, and the description is one line
        // with no line break.
        EXPECT_EQ(line.problem.empty(), c.action != A::Refuse);
        EXPECT_EQ(line.problem.find('\n'), std::string::npos);
        std::vector<std::string> program(words.begin(), words.end());
        // What Qt kept is the given words less the program's words: for "-platform offscreen
        // /tmp", argv holds 4, and 4 - 1 - 1 = 2, the two Qt words.
        std::size_t kept = argv.size() - 1 - program.size();
        EXPECT_EQ(kept, c.qtKept.size());
    }
    TakeArguments(0, nullptr);  // later applications of the test get no options
}

// TempDrives supplies the drives D and E that makeDir, makeFile and path work on; drive Q is not
// linked.
class StartDirectory : public TempDrives {};

TEST_F(StartDirectory, HostAndDosPathsBecomeTheCurrentDirectory) {
    makeDir('D', "WORK/SUB");
    makeDir('E', "Long Name Folder");
    makeFile('D', "WORK/file.txt", "x");
    struct Case {
        std::string given;
        bool entered;
        const char* cwd;  // the DOS current directory afterwards
    } cases[] = {
        {path('D', "WORK/SUB"), true, "D:\\WORK\\SUB"},
        {path('D', "WORK") + "/../WORK/", true, "D:\\WORK"},
        {path('E', "Long Name Folder"), true, "E:\\LONGNA~1"},
        {"D:\\WORK", true, "D:\\WORK"},
        {"e:\\", true, "E:\\"},
        {"SUB", true, "D:\\WORK\\SUB"},  // relative to where the program is (D:\WORK)
        {path('D', "WORK/file.txt"), false, "D:\\WORK"},  // a file is no directory
        {"D:\\WORK\\FILE.TXT", false, "D:\\WORK"},
        {path('D', "NOSUCH"), false, "D:\\WORK"},
        {"Q:\\", false, "D:\\WORK"},  // a drive without a link
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        unsigned n;
        // Each case starts on drive 4 (D) in D:\WORK, so a path that is not entered can be seen to
        // leave the current directory as it was.
        ASSERT_EQ(dos::setdrive(4, &n), 0);
        ASSERT_EQ(dos::chdir("D:\\WORK"), 0);
        // A long host folder name comes back as its short DOS name, and a file or a missing path
        // is refused.
        EXPECT_EQ(EnterStartDirectory(c.given), c.entered);
        char cwd[dos::MaxPath + 1];
        ASSERT_EQ(dos::getcwd(cwd, sizeof cwd), 0);
        EXPECT_STREQ(cwd, c.cwd);
    }
}

TEST_F(StartDirectory, TheFirstFileWindowOpensThere) {
    makeDir('E', "PROJECT");
    // The directory is entered before the application starts, so the first file window is opened
    // where the process already stands.
    ASSERT_TRUE(EnterStartDirectory(path('E', "PROJECT")));
    TestApp();
    RegisterFrameResources();
    MakeSharedDrawingResources();
    RegisterFileWindowCommands();
    {
        TFilerApplication app("RUKAN", nullptr, nullptr, "", SW_SHOWNORMAL);
        ASSERT_TRUE(app.Start());
        owltest::ProcessEvents();
        const std::vector<HWND> children = owltest::MdiChildren(app.MainWindow);
        ASSERT_EQ(children.size(), 1u);
        char caption[90];
        GetWindowText(children[0], caption, sizeof caption);
        EXPECT_STREQ(caption, "E:\\PROJECT");
        // The frame is closed and its events processed inside the block, so the window is gone
        // before the shared drawing resources are deleted.
        app.MainWindow->CloseWindow();
        owltest::ProcessEvents();
    }
    DeleteSharedDrawingResources();
}

}  // namespace
