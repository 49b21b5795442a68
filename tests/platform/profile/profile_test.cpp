/*
 * Tests the profile services against INI files placed in the temporary Windows directory that the
 * TempDrives fixture gives each test. Each test writes host files directly with put, then calls a
 * service with a bare name or a DOS path. It then checks both the value returned and the exact
 * bytes left on disk, so the line endings, comments and junk around an edit all count. Reads go
 * through the read helper, whose sentinel byte also makes every lookup a check for writes past the
 * buffer.
 */
#include "platform/profile/profile.h"

#include "platform/dos/dos.h"
#include "platform/profile/win_ini.h"
#include "support/temp_drives.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Fresh drives and Windows directory per test, so WIN.INI and rukan.ini start absent.
class Profile : public TempDrives {
protected:
    // Host path of the emulated Windows directory, asked for on each call so that it follows the
    // drives that are current at the time; bare file names given to the services are looked up
    // here.
    std::string win() const { return dos::windowsDirectory(); }

    static void put(const std::string& path, const std::string& bytes) {
        // Binary mode keeps "\r\n", lone "\n" and NUL bytes exactly as given; the temporary stream
        // is closed at the end of the statement, before any service opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string get(const std::string& path) { return readFile(path); }
    // Files of the Windows directory, to see that no temporary file is left.
    std::vector<std::string> windowsEntries() const {
        // Only non-directory entries are kept, sorted so that comparisons don't depend on
        // iteration order; an extra name after a write would be a leftover temporary file.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(win()))
            if (!e.is_directory())
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string read(const char* section, const char* key, const char* def, const char* file,
                     int size = 256, int* count = nullptr) {
        // The service is given only `size` bytes; the one extra byte, filled with '#', is a
        // sentinel that a write past the limit would change.
        std::vector<char> buffer(size + 1, '#');
        int n = GetPrivateProfileString(section, key, def, buffer.data(), size, file);
        if (count)
            *count = n;
        EXPECT_EQ(buffer[size], '#') << "wrote beyond the buffer";
        return buffer.data();
    }
};

// Sections and keys match without regard to letter case, and the count is the number of bytes
// copied, not counting the NUL. With size 6, "C:\BIN\VI.EXE" comes back as the 5 bytes "C:\BI". A
// null default reads as an empty string.
TEST_F(Profile, ReadingGivesValueOrDefaultCutToTheBuffer) {
    put(win() + "/t.ini",
        "[Main]\r\nEDITOR=C:\\BIN\\VI.EXE\r\nVIEWER=\r\nJP=\x95\x5C\x8E\xA6\r\n");
    struct Case { const char *section, *key, *def, *file; int size; std::string value; int count; };
    const Case cases[] = {
        {"MAIN", "editor", "NOTEPAD", "t.ini", 30, "C:\\BIN\\VI.EXE", 13},
        {"Main", "VIEWER", "default", "t.ini", 30, "", 0},      // present and empty
        {"Main", "FONT", "SYSTEM", "t.ini", 30, "SYSTEM", 6},   // missing key
        {"Other", "EDITOR", "NOTEPAD", "t.ini", 30, "NOTEPAD", 7},
        {"Main", "EDITOR", "NOTEPAD", "none.ini", 30, "NOTEPAD", 7},
        {"Main", "FONT", nullptr, "t.ini", 30, "", 0},
        {"Main", "EDITOR", "", "t.ini", 6, "C:\\BI", 5},         // cut to size - 1
        {"Main", "FONT", "NOTEPAD", "t.ini", 4, "NOT", 3},      // the default is cut too
        {"Main", "EDITOR", "", "t.ini", 1, "", 0},
        {"Main", "JP", "", "t.ini", 30, "\x95\x5C\x8E\xA6", 4}, // Shift JIS bytes as they are
    };
    for (const Case& c : cases) {
        int count = -1;
        EXPECT_EQ(read(c.section, c.key, c.def, c.file, c.size, &count), c.value) << c.key << " " << c.size;
        EXPECT_EQ(count, c.count) << c.key << " " << c.size;
    }
    // With a size of 0 the call returns 0 and writes nothing, not even a terminator, into the
    // single char.
    char untouched = 'x';
    EXPECT_EQ(GetPrivateProfileString("Main", "EDITOR", "", &untouched, 0, "t.ini"), 0);
    EXPECT_EQ(untouched, 'x');
}

// Reading stops at the first character that is not a digit. Leading spaces and one sign are taken,
// surrounding quotes are dropped and hex is not understood. Values out of range clamp to INT_MAX
// or INT_MIN. "- 5" gives 0 because the space after the sign ends the number. A key that is
// present but not a number gives 0, not the default 99.
TEST_F(Profile, IntegersAreDecimalUpToTheFirstOtherCharacter) {
    const struct { const char* text; int value; } cases[] = {
        {"12a", 12}, {"  42", 42}, {"-7", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"- 5", 0},
        {"\"15\"", 15}, {"0x10", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"1 2", 1},
    };
    std::string text = "[N]\r\n";
    // Keys k0, k1, … in section [N] are looked up as "K0", "K1", … in section "n", so every case
    // also checks matching without regard to case.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        text += "k" + std::to_string(i) + "=" + cases[i].text + "\r\n";
    put(win() + "/n.ini", text);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(GetPrivateProfileInt("n", ("K" + std::to_string(i)).c_str(), 99, "n.ini"), cases[i].value)
            << cases[i].text;
    // The default comes back only for a missing key or a missing file.
    EXPECT_EQ(GetPrivateProfileInt("N", "missing", 640, "n.ini"), 640);
    EXPECT_EQ(GetPrivateProfileInt("N", "k0", -1, "missing.ini"), -1);
}

// Replacing a value keeps the key's place in the file. A new key goes after the last non-blank
// line of its section and takes that section's own line ending (LF in RKVIEW). Comments and lines
// without '=' are kept, and the mode set by chmod survives the replacement.
TEST_F(Profile, WritingKeepsEveryOtherByteAndTheFileMode) {
    // Creating: file, section and key.
    ASSERT_NE(WritePrivateProfileString("RUKAN", "X", "10", "new.ini"), 0);
    EXPECT_EQ(get(win() + "/new.ini"), "[RUKAN]\r\nX=10\r\n");

    const std::string before =
        "; settings\r\n[RUKAN]\r\nEDITOR=vi\r\nodd line\r\n\r\n[RKVIEW]\nTAB=4\n";
    const std::string path = win() + "/keep.ini";
    put(path, before);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_NE(WritePrivateProfileString("rukan", "editor", "emacs", "keep.ini"), 0);
    ASSERT_NE(WritePrivateProfileString("RKVIEW", "WIDTH", "80", "keep.ini"), 0);
    ASSERT_NE(WritePrivateProfileString("RUKAN", "FONT", "SYSTEM", "keep.ini"), 0);
    EXPECT_EQ(get(path), "; settings\r\n[RUKAN]\r\nEDITOR=emacs\r\nodd line\r\nFONT=SYSTEM\r\n\r\n"
                         "[RKVIEW]\nTAB=4\nWIDTH=80\n");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(read("RUKAN", "EDITOR", "", "keep.ini"), "emacs");

    // A value that would otherwise come back changed is protected by quotes.
    ASSERT_NE(WritePrivateProfileString("RUKAN", "VIEWER", " less ", "keep.ini"), 0);
    // Spaces at either end would be trimmed on reading, so the writer quotes the value and the
    // reader strips the quotes again, giving back " less ".
    EXPECT_EQ(read("RUKAN", "VIEWER", "", "keep.ini"), " less ");

    // Nothing but the files themselves is left in the directory.
    EXPECT_EQ(windowsEntries(), (std::vector<std::string>{"WIN.INI", "keep.ini", "new.ini"}));
}

TEST_F(Profile, FileNamesResolveLikeTheWindowsServices) {
    // A bare name is found in the Windows directory whatever its letter case.
    put(win() + "/RUKAN.INI", "[RUKAN]\r\nW=800\r\n");
    EXPECT_EQ(GetPrivateProfileInt("RUKAN", "W", 640, "rukan.ini"), 800);
    // The write goes into the existing RUKAN.INI; no second file in lower case is made, as the
    // next lines check.
    ASSERT_NE(WritePrivateProfileString("RUKAN", "H", "600", "rukan.ini"), 0);
    EXPECT_EQ(get(win() + "/RUKAN.INI"), "[RUKAN]\r\nW=800\r\nH=600\r\n");
    EXPECT_FALSE(fs::exists(win() + "/rukan.ini"));

    // A DOS path goes through the drives.
    ASSERT_EQ(dos::mkdir("C:\\TOOLS"), 0);
    ASSERT_NE(WritePrivateProfileString("S", "K", "V", "C:\\TOOLS\\X.INI"), 0);
    std::string host;
    // dos::hostPath maps the DOS name through the drives to the host file, so the bytes can be
    // checked directly.
    ASSERT_EQ(dos::hostPath("C:\\TOOLS\\X.INI", host), 0);
    EXPECT_EQ(get(host), "[S]\r\nK=V\r\n");
    EXPECT_EQ(read("s", "k", "", "C:\\TOOLS\\X.INI"), "V");

    char dir[16] = "untouched";
    // When the name fits, the length without the NUL is returned. A 10-byte buffer can't also hold
    // the NUL, so 11, the size needed, is returned and the buffer is left as it was.
    EXPECT_EQ(GetWindowsDirectory(dir, sizeof dir), 10);
    EXPECT_STREQ(dir, "C:\\WINDOWS");
    char small[10] = "untouched";
    EXPECT_EQ(GetWindowsDirectory(small, sizeof small), 11);
    EXPECT_STREQ(small, "untouched");
}

TEST_F(Profile, BadFilesGiveDefaultsAndFailedWritesChangeNothing) {
    // A directory, a FIFO (must not block), an empty file, binary junk with a
    // very long line and NULs before a good key.
    fs::create_directory(win() + "/dir.ini");
    ASSERT_EQ(::mkfifo((win() + "/fifo.ini").c_str(), 0644), 0);
    put(win() + "/empty.ini", "");
    const std::string junk = std::string("\xff\xfe\0\0garbage\r\r\n", 13) + std::string(1 << 20, 'x')
                             + "\n[J]\nkey=found\n" + std::string("\0\0\0=\0", 5);
    put(win() + "/junk.ini", junk);

    // An empty file name also gives the defaults. None of these files may block or stop the read
    // with an error.
    for (const char* file : {"dir.ini", "fifo.ini", "empty.ini", "junk.ini", ""}) {
        EXPECT_EQ(read("J", "none", "dflt", file), "dflt") << file;
        EXPECT_EQ(GetPrivateProfileInt("J", "none", 7, file), 7) << file;
    }
    // A 1 MiB line, stray CRs and NUL bytes before the section don't stop the parser from reaching
    // [J]. The trailing "\0\0\0=\0" line does no harm.
    EXPECT_EQ(read("J", "key", "", "junk.ini"), "found");

    // Failed writes return 0 and leave the directory and the FIFO in place. A missing DOS
    // directory is not created.
    EXPECT_EQ(WritePrivateProfileString("S", "K", "V", "dir.ini"), 0);
    EXPECT_TRUE(fs::is_directory(win() + "/dir.ini"));
    EXPECT_EQ(WritePrivateProfileString("S", "K", "V", "fifo.ini"), 0);
    EXPECT_TRUE(fs::is_fifo(win() + "/fifo.ini"));
    EXPECT_EQ(WritePrivateProfileString("S", "K", "V", "C:\\NOPE\\X.INI"), 0);
    EXPECT_FALSE(fs::exists(fs::path(win()).parent_path() / "NOPE"));
    // An empty file counts as a file with no sections, so the write succeeds and adds the section.
    EXPECT_NE(WritePrivateProfileString("S", "K", "V", "empty.ini"), 0);
    EXPECT_EQ(get(win() + "/empty.ini"), "[S]\r\nK=V\r\n");
    ASSERT_NE(WritePrivateProfileString("J", "key", "changed", "junk.ini"), 0);
    // "changed" is 2 bytes longer than "found", so the file grows by exactly 2; the junk, the NULs
    // and the long line are kept byte for byte.
    EXPECT_EQ(get(win() + "/junk.ini").size(), junk.size() + 2);  // "found" -> "changed"

    // A read-only file (the DOS attribute) and a value with a line break are refused.
    const std::string before = "[S]\r\nK=V\r\n";
    put(win() + "/ro.ini", before);
    // The read-only attribute is set through the DOS name of the same host file.
    ASSERT_EQ(dos::setfileattr("C:\\WINDOWS\\RO.INI", dos::ReadOnly), 0);
    EXPECT_EQ(WritePrivateProfileString("S", "K", "W", "ro.ini"), 0);
    EXPECT_EQ(get(win() + "/ro.ini"), before);
    // A value holding CR LF is refused, so it can't start a new section; the read that follows
    // confirms that no [T] exists.
    EXPECT_EQ(WritePrivateProfileString("S", "K", "W\r\n[T]", "empty.ini"), 0);
    EXPECT_EQ(read("T", "K", "none", "empty.ini"), "none");
}

// The file is replaced only once its new text is written whole: a write cut
// short (here by a file size limit) leaves the old file and no temporary one.
TEST_F(Profile, ACutShortWriteLeavesTheOldFile) {
    // The old file is 109 bytes ("[S]\r\nK=" is 7, plus 100 and CR LF). The new text is 209 bytes,
    // so a 150-byte size limit is enough to cut the write short.
    const std::string before = "[S]\r\nK=" + std::string(100, 'a') + "\r\n";
    put(win() + "/big.ini", before);
    const auto entries = windowsEntries();

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over RLIMIT_FSIZE sends SIGXFSZ, which would end the process by default. Ignoring it
    // makes the write fail with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = 150;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const int result = WritePrivateProfileString("S", "K", std::string(200, 'b').c_str(), "big.ini");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(get(win() + "/big.ini"), before);
    // The same entries as before the write, so no temporary file is left behind.
    EXPECT_EQ(windowsEntries(), entries);
}

// The link stays a symbolic link and the target gets the new text, so the replacement writes
// through to the resolved file instead of replacing the link.
TEST_F(Profile, SymbolicLinkIsWrittenThrough) {
    const std::string target = home() + "/real.ini";
    put(target, "[S]\r\nK=1\r\n");
    fs::create_symlink(target, win() + "/link.ini");
    ASSERT_NE(WritePrivateProfileString("S", "K", "2", "link.ini"), 0);
    EXPECT_TRUE(fs::is_symlink(win() + "/link.ini"));
    EXPECT_EQ(get(target), "[S]\r\nK=2\r\n");
}

// A null key lists the section's keys and a null section lists all sections. Each name ends in a
// NUL, the whole list ends in one more NUL, and that last NUL is not counted: "one\0two\0" gives
// 8. In a 7-byte buffer the last name is cut to "t" so that both NULs still fit, giving 5.
TEST_F(Profile, ListsOfSectionsAndKeys) {
    put(win() + "/l.ini", "[A]\r\none=1\r\ntwo=2\r\n[B]\r\n");
    char buffer[32];
    EXPECT_EQ(GetPrivateProfileString("A", nullptr, "", buffer, sizeof buffer, "l.ini"), 8);
    EXPECT_EQ(std::string(buffer, 9), std::string("one\0two\0\0", 9));
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "l.ini"), 4);
    EXPECT_EQ(std::string(buffer, 5), std::string("A\0B\0\0", 5));
    char small[7];
    EXPECT_EQ(GetPrivateProfileString("A", nullptr, "", small, sizeof small, "l.ini"), 5);
    EXPECT_EQ(std::string(small, 7), std::string("one\0t\0\0", 7));

    // Removing a key and a section.
    ASSERT_NE(WritePrivateProfileString("A", "one", nullptr, "l.ini"), 0);
    ASSERT_NE(WritePrivateProfileString("B", nullptr, nullptr, "l.ini"), 0);
    EXPECT_EQ(get(win() + "/l.ini"), "[A]\r\ntwo=2\r\n");
    ASSERT_NE(WritePrivateProfileString("Z", "k", nullptr, "absent.ini"), 0);
    EXPECT_FALSE(fs::exists(win() + "/absent.ini"));
}

TEST_F(Profile, WinIniIsCreatedOnFirstUseAndNeverReplaced) {
    EXPECT_FALSE(fs::exists(win() + "/WIN.INI"));
    char value[80];
    // GetProfileString reads WIN.INI, and the first use creates it with exactly
    // profile::defaultWinIni().
    EXPECT_EQ(GetProfileString("Extensions", "TXT", "", value, sizeof value), 14);
    EXPECT_STREQ(value, "xdg-open ^.txt");
    EXPECT_EQ(get(win() + "/WIN.INI"), profile::defaultWinIni());
    // Every entry has the form the program reads: ext=command ^.ext
    std::istringstream lines(profile::defaultWinIni());
    std::string line;
    int entries = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == ';' || line[0] == '[')
            continue;
        const std::string ext = line.substr(0, line.find('='));
        EXPECT_LE(ext.size(), 3u) << line;  // the extension of an 8.3 name
        // The command must end in "^." plus the extension, directly before the CR of the line's CR
        // LF.
        EXPECT_NE(line.find("^." + ext + "\r"), std::string::npos) << line;
        ++entries;
    }
    EXPECT_GT(entries, 0);

    // An installation that has its own WIN.INI (in any letter case) keeps it.
    for (const char* name : {"WIN.INI", "win.ini"}) {
        // A new set of drives for each pass, so win() and windowsEntries() now refer to its
        // Windows directory, which holds only the file put there.
        TempDrivesScope other;
        const std::string own = "[Extensions]\r\ntxt=mousepad ^.txt\r\n; mine\r\n";
        put(other.path('C', std::string("WINDOWS/") + name), own);
        EXPECT_EQ(GetProfileString("extensions", "txt", "", value, sizeof value), 14);
        EXPECT_STREQ(value, "mousepad ^.txt");
        EXPECT_EQ(get(other.path('C', std::string("WINDOWS/") + name)), own) << name;
        // The existing file is read and left unchanged, and no WIN.INI of another letter case is
        // added beside it.
        EXPECT_EQ(windowsEntries(), std::vector<std::string>{name});
    }
}

}  // namespace
