// The launcher's decisions (program word, argument words, directory) as a
// table of command lines, and what arrives at a real program started by
// WinExec: a recording fake program on a PATH of the test's own.
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"
#include "platform/text/sjis.h"
#include "support/temp_drives.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

using sjis::operator""_sj;

namespace {

// Records its process id, session, working directory and arguments (each
// followed by a NUL) into $REC_OUT, then sleeps $REC_SLEEP seconds if set.
const char* recorder =
    "#!/bin/sh\n"
    "{ echo $$; cut -d' ' -f6 /proc/$$/stat; pwd -P; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; }"
    " > \"$REC_OUT.part\" && mv \"$REC_OUT.part\" \"$REC_OUT\"\n"
    "[ -n \"$REC_SLEEP\" ] && exec sleep \"$REC_SLEEP\"\n"
    "exit 0\n";

std::string canonical(const std::string& p) {
    char buf[PATH_MAX];
    return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

void writeExecutable(const std::string& path, const std::string& text, mode_t mode = 0755) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

bool waitFor(const std::function<bool()>& done, int milliseconds = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class Launcher : public TempDrives {
protected:
    void SetUp() override {
        for (const char* name : {"PATH", "DISPLAY", "WAYLAND_DISPLAY", "VISUAL", "EDITOR", "TERMINAL", "REC_OUT",
                                 "REC_SLEEP"}) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        bin = home() + "/bin";
        ::mkdir(bin.c_str(), 0755);
        for (const char* name : {"rec", "Tool", "write", "xdg-open", "x-terminal-emulator"})
            writeExecutable(bin + "/" + name, recorder);
        writeExecutable(bin + "/plain", "not a program\n", 0644);
        ::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
        ::setenv("DISPLAY", ":99", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("VISUAL");
        ::unsetenv("TERMINAL");
        ::unsetenv("REC_SLEEP");
        ::setenv("EDITOR", "ed -s", 1);
        record = home() + "/record";
        ::setenv("REC_OUT", record.c_str(), 1);

        makeFile('C', "readme.txt", "hello");
        makeFile('C', "My Report.pdf", "pdf");
        makeFile('C', "a&b.txt", "amp");
        makeFile('C', "x;touch PWNED", "secret");
        makeDir('C', "bin");
        writeExecutable(path('C', "bin/prog"), recorder);
        makeFile('C', "bin/run.bat", "");
        shellName = dos::dosName(path('C'), "x;touch PWNED");
        ASSERT_FALSE(shellName.empty());
    }
    void TearDown() override {
        for (auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // "{bin}" and "{C}" stand for the fake PATH directory and drive C:'s root.
    std::string expand(std::string s) const {
        for (auto [key, value] : {std::pair<std::string, std::string>{"{bin}", bin}, {"{C}", path('C')}}) {
            for (std::size_t at; (at = s.find(key)) != std::string::npos;)
                s.replace(at, key.size(), value);
        }
        return canonical(s);
    }

    struct Record {
        pid_t pid = 0;
        pid_t session = 0;
        std::string directory;
        std::vector<std::string> args;
    };
    bool readRecord(Record& r) {
        if (!waitFor([&] { return exists(record); }))
            return false;
        std::ifstream in(record, std::ios::binary);
        std::string line;
        std::getline(in, line);
        r.pid = std::atoi(line.c_str());
        std::getline(in, line);
        r.session = std::atoi(line.c_str());
        std::getline(in, r.directory);
        for (std::string a; std::getline(in, a, '\0');)
            r.args.push_back(a);
        return true;
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::string bin, record, shellName;
};

TEST_F(Launcher, ResolvesProgramAndArgumentWords) {
    struct Case {
        std::string line;
        bool desktop;
        std::vector<std::string> argv;  // empty: nothing is started
    };
    const std::vector<Case> cases = {
        {"rec a b", true, {"{bin}/rec", "a", "b"}},
        {"REC.EXE x", true, {"{bin}/rec", "x"}},
        {"tool", true, {"{bin}/Tool"}},
        {"rec README.TXT MYREPO~1.PDF", true, {"{bin}/rec", "{C}/readme.txt", "{C}/My Report.pdf"}},
        {"rec A&B.TXT " + shellName, true, {"{bin}/rec", "{C}/a&b.txt", "{C}/x;touch PWNED"}},
        {"rec -l NOSUCH.TXT /W", true, {"{bin}/rec", "-l", "NOSUCH.TXT", "/W"}},
        {"\"rec\" \"two words\" x", true, {"{bin}/rec", "two words", "x"}},
        {"rec 表"_sj, true, {"{bin}/rec", "表"}},
        {"C:\\BIN\\PROG -x", true, {"{C}/bin/prog", "-x"}},
        {"C:\\BIN\\PROG.EXE", true, {"{C}/bin/prog"}},
        {"bin\\prog", true, {"{C}/bin/prog"}},
        {"NOTEPAD README.TXT", true, {"{bin}/xdg-open", "{C}/readme.txt"}},
        {"notepad.exe README.TXT", false, {"{bin}/x-terminal-emulator", "-e", "ed", "-s", "{C}/readme.txt"}},
        {"WRITE MYREPO~1.PDF", true, {"{bin}/xdg-open", "{C}/My Report.pdf"}},
        {"WRITE", true, {}},  // the table wins over "write" on PATH: nothing to open
        {"nosuch", true, {}},
        {"plain", true, {}},  // not executable
        {"C:\\BIN", true, {}},
        {"   ", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.desktop)
            ::setenv("DISPLAY", ":99", 1);
        else
            ::unsetenv("DISPLAY");
        exec::Command command;
        const bool planned = exec::plan(c.line.c_str(), command);
        ASSERT_EQ(planned, !c.argv.empty());
        if (!planned)
            continue;
        ASSERT_EQ(command.argv.size(), c.argv.size());
        for (std::size_t i = 0; i < c.argv.size(); ++i)
            EXPECT_EQ(canonical(command.argv[i]), expand(c.argv[i])) << "word " << i;
        EXPECT_EQ(canonical(command.directory), expand("{C}"));
    }
}

TEST_F(Launcher, StartsInTheCurrentDosDirectoryWhichIsSearchedFirst) {
    ASSERT_EQ(dos::chdir("C:\\BIN"), 0);
    exec::Command command;
    ASSERT_TRUE(exec::plan("PROG", command));
    EXPECT_EQ(canonical(command.argv[0]), canonical(path('C', "bin/prog")));
    EXPECT_EQ(canonical(command.directory), canonical(path('C', "bin")));
    ASSERT_TRUE(exec::plan("RUN", command));  // RUN.BAT goes to the batch runner
    EXPECT_EQ(command.argv[0], "/bin/sh");
    EXPECT_EQ(command.argv[1], "-c");
}

TEST_F(Launcher, NamesArriveAsSingleArgumentsInTheirOwnDetachedSession) {
    ASSERT_EQ(dos::chdir("C:\\BIN"), 0);
    const std::string line = "rec C:\\A&B.TXT C:\\MYREPO~1.PDF C:\\" + shellName + " $HOME;x";
    EXPECT_GT(WinExec(line.c_str(), 1), 31u);
    Record r;
    ASSERT_TRUE(readRecord(r));
    EXPECT_EQ(r.args, (std::vector<std::string>{canonical(path('C', "a&b.txt")), canonical(path('C', "My Report.pdf")),
                                                canonical(path('C', "x;touch PWNED")), "$HOME;x"}));
    EXPECT_EQ(r.directory, canonical(path('C', "bin")));
    EXPECT_NE(r.session, ::getsid(0));
    EXPECT_FALSE(exists(path('C', "bin/PWNED")));
    EXPECT_FALSE(exists(path('C', "PWNED")));
    // Reaped once it ended: a zombie would keep its /proc entry.
    const std::string proc = "/proc/" + std::to_string(r.pid);
    EXPECT_TRUE(waitFor([&] { return !exists(proc); }));
}

TEST_F(Launcher, NeverWaitsForTheProgram) {
    ::setenv("REC_SLEEP", "60", 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_GT(WinExec("rec", 1), 31u);
    const auto took = std::chrono::steady_clock::now() - start;
    Record r;
    ASSERT_TRUE(readRecord(r));
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_TRUE(exists("/proc/" + std::to_string(r.pid)));  // still sleeping
    ::kill(r.pid, SIGKILL);
}

TEST_F(Launcher, FailuresAreReportedOnlyInTheResult) {
    EXPECT_EQ(WinExec("nosuch", 1), 2u);
    EXPECT_EQ(WinExec("", 1), 2u);
    EXPECT_EQ(WinExec(nullptr, 1), 2u);
}

TEST_F(Launcher, BatchLinesRedirectToTranslatedPaths) {
    makeFile('C', "WINDOWS/TEMP/job.bat",
             "@ECHO OFF\r\n"
             "REM the listing, twice\r\n"
             "DIR /W >\\WINDOWS\\TEMP\\stdout.tmp\r\n"
             "ls -l >>C:\\WINDOWS\\TEMP\\stdout.tmp\r\n"
             "TYPE " + shellName + " > C:\\WINDOWS\\TEMP\\SECRET.TXT\r\n"
             "type nosuch 2>&1 >NOWHERE\\OUT.TXT\r\n"
             "echo done>C:\\WINDOWS\\TEMP\\DONE.TXT\r\n");
    EXPECT_GT(WinExec("C:\\WINDOWS\\TEMP\\JOB.BAT", 1), 31u);
    const std::string done = path('C', "WINDOWS/TEMP/DONE.TXT");
    ASSERT_TRUE(waitFor([&] { return exists(done) && readFile(done) == "done\n"; }));
    const std::string listing = readFile(path('C', "WINDOWS/TEMP/STDOUT.TMP"));  // DOS names are upper case
    const auto first = listing.find("My Report.pdf");
    ASSERT_NE(first, std::string::npos) << listing;
    EXPECT_NE(listing.find("My Report.pdf", first + 1), std::string::npos) << "appended by >>";
    EXPECT_EQ(readFile(path('C', "WINDOWS/TEMP/SECRET.TXT")), "secret");
    EXPECT_FALSE(exists(path('C', "PWNED")));
    EXPECT_FALSE(exists(path('C', "NOWHERE")));  // a target in no directory: the line is left out
}

}  // namespace
