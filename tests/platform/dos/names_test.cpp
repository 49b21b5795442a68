#include "platform/dos/dos.h"
#include "platform/text/sjis.h"
#include "support/temp_drives.h"

#include <set>
#include <string>
#include <vector>

using sjis::operator""_sj;

namespace {

class Names : public TempDrives {};

std::vector<std::string> listing(const std::string& pattern) {
    std::vector<std::string> out;
    dos::find_t rec;
    for (int e = dos::findfirst(pattern.c_str(), 0x37, &rec); e == 0; e = dos::findnext(&rec))
        if (rec.name[0] != '.') out.emplace_back(rec.name);
    return out;
}

std::string contentOf(const std::string& dosPath) {
    dos::HFILE h = dos::_lopen(dosPath.c_str(), dos::OF_READ);
    if (h == dos::HFILE_ERROR) return "<error " + std::to_string(dos::lastError()) + ">";
    char buf[256];
    unsigned n = dos::_lread(h, buf, sizeof buf);
    dos::_lclose(h);
    return std::string(buf, n == static_cast<unsigned>(-1) ? 0 : n);
}

TEST_F(Names, HostNamesAndTheirDosNames) {
    struct Case {
        std::string host;
        std::string dos;  // Shift JIS
    } cases[] = {
        {"readme.txt", "README.TXT"},
        {"Makefile", "MAKEFILE"},
        {"a~b.c", "A~B.C"},
        {"CMakeLists.txt", "CMAKEL~1.TXT"},
        {".config", "CONFIG~1"},
        {"My Report.pdf", "MYREPO~1.PDF"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},
        {"x+y=z", "X_Y_Z~1"},
        {"readme.", "README~1"},
        {"longext.html", "LONGEX~1.HTM"},
        {"日本語.txt", "日本語.TXT"_sj},
        {"表ソ能.TXT", "表ソ能.TXT"_sj},  // second bytes 0x5C stay inside their characters
        {"日本語のファイル名.txt", "日本語~1.TXT"_sj},
        {"\xF0\x9F\x98\x80.txt", "_~1.TXT"},       // not in Shift JIS
        {"bad\xFF\xFEname.txt", "BAD__N~1.TXT"},    // not valid UTF-8: a "_" per bad byte
        {std::string(255, 'q'), "QQQQQQ~1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string dir = "d" + std::to_string(n++);
        makeFile('D', dir + "/" + c.host, "content of " + dir);
        EXPECT_EQ(c.dos, dos::dosName(path('D', dir), c.host)) << c.host;
        std::string dosPath = "D:\\" + dir + "\\" + c.dos;
        EXPECT_EQ(std::vector<std::string>{c.dos}, listing("D:\\" + dir + "\\*.*")) << c.host;
        // Every name reaches its entry, in any ASCII case.
        EXPECT_EQ("content of " + dir, contentOf(dosPath)) << c.host;
        std::string lower = dosPath;
        for (char& ch : lower)
            if (ch >= 'A' && ch <= 'Z' && sjis::isAscii(c.dos)) ch = static_cast<char>(ch + 0x20);
        EXPECT_EQ("content of " + dir, contentOf(lower)) << c.host;
        std::string host;
        ASSERT_EQ(0, dos::hostPath(dosPath.c_str(), host));
        EXPECT_EQ(path('D', dir + "/" + c.host), host);
    }
}

TEST_F(Names, CaseCollisionFirstInOrderKeepsTheName) {
    makeFile('D', "readme.txt", "lower");
    makeFile('D', "README.TXT", "upper");
    makeFile('D', "Readme.Txt", "mixed");
    auto names = listing("D:\\*.*");
    ASSERT_EQ(3u, names.size());
    EXPECT_EQ("README.TXT", names[0]);  // the first in directory order
    std::set<std::string> set(names.begin(), names.end());
    EXPECT_EQ((std::set<std::string>{"README.TXT", "README~1.TXT", "README~2.TXT"}), set);
    // Each name reaches one distinct host file.
    std::set<std::string> contents;
    for (const auto& n : names) contents.insert(contentOf("D:\\" + n));
    EXPECT_EQ((std::set<std::string>{"lower", "upper", "mixed"}), contents);
    // When the entry that held the plain name goes, the name does not pass
    // to another entry the user saw under an alias.
    std::string holder = names[0] == "README.TXT" ? contentOf("D:\\README.TXT") : "";
    for (const char* host : {"readme.txt", "README.TXT", "Readme.Txt"})
        if (readFile(path('D', host)) == holder) ::unlink(path('D', host).c_str());
    auto after = listing("D:\\*.*");
    EXPECT_EQ(2u, after.size());
    for (const auto& n : after) EXPECT_NE("README.TXT", n);
    EXPECT_EQ("<error 2>", contentOf("D:\\README.TXT"));
    // A host name that is itself a valid name wins against aliases.
    makeFile('E', "Long Name.txt", "long");
    makeFile('E', "longna~1.txt", "plain");
    EXPECT_EQ("plain", contentOf("E:\\LONGNA~1.TXT"));
    EXPECT_EQ("long", contentOf("E:\\LONGNA~2.TXT"));
}

TEST_F(Names, AliasesStayWithTheirEntryForTheWholeRun) {
    makeFile('D', "Long Name One.txt", "one");
    ASSERT_EQ(std::vector<std::string>{"LONGNA~1.TXT"}, listing("D:\\*.*"));
    ::unlink(path('D', "Long Name One.txt").c_str());
    makeFile('D', "Long Name Two.txt", "two");
    // The vanished entry's alias is not given to the newcomer, and using it
    // fails as for a missing file instead of reaching another file.
    EXPECT_EQ(std::vector<std::string>{"LONGNA~2.TXT"}, listing("D:\\*.*"));
    EXPECT_EQ("<error 2>", contentOf("D:\\LONGNA~1.TXT"));
    makeFile('D', "Long Name One.txt", "one again");
    EXPECT_EQ("one again", contentOf("D:\\LONGNA~1.TXT"));
    EXPECT_EQ("two", contentOf("D:\\LONGNA~2.TXT"));

    // The same long name is seen under the same alias in another directory,
    // even when another long name of the same basis comes first there.
    makeFile('E', "x/Long Name Zero.txt");
    ASSERT_EQ(std::vector<std::string>{"LONGNA~1.TXT"}, listing("E:\\X\\*.*"));
    makeFile('E', "x/Long Name Two.txt", "two in e");
    auto names = listing("E:\\X\\*.*");
    std::set<std::string> set(names.begin(), names.end());
    EXPECT_EQ((std::set<std::string>{"LONGNA~1.TXT", "LONGNA~2.TXT"}), set);
    EXPECT_EQ("two in e", contentOf("E:\\X\\LONGNA~2.TXT"));
}

TEST_F(Names, AliasesOutliveTheCacheOfDirectories) {
    // Far more directories than the layer keeps whole tables for.
    for (int i = 0; i < 400; ++i) {
        std::string dir = "d" + std::to_string(i);
        makeFile('D', dir + "/Long Name A.txt", "a" + std::to_string(i));
        makeFile('D', dir + "/plain.txt");
        ASSERT_EQ(2u, listing("D:\\" + dir + "\\*.*").size());
    }
    // Long Name B.txt is seen as LONGNA~1.TXT elsewhere; in D0 that alias
    // still belongs to the vanished Long Name A.txt.
    makeFile('E', "Long Name B.txt");
    ASSERT_EQ(std::vector<std::string>{"LONGNA~1.TXT"}, listing("E:\\*.*"));
    ::unlink(path('D', "d0/Long Name A.txt").c_str());
    makeFile('D', "d0/Long Name B.txt", "b");
    auto names = listing("D:\\D0\\*.*");
    std::set<std::string> set(names.begin(), names.end());
    EXPECT_EQ((std::set<std::string>{"LONGNA~2.TXT", "PLAIN.TXT"}), set);
    EXPECT_EQ("<error 2>", contentOf("D:\\D0\\LONGNA~1.TXT"));
    EXPECT_EQ("a1", contentOf("D:\\D1\\LONGNA~1.TXT"));
}

TEST_F(Names, AliasesOutliveABusyDirectory) {
    // Many names come and go; the table lets them go but keeps the alias.
    makeFile('D', "Long Name A.txt");
    for (int i = 0; i < 1500; ++i) makeFile('D', "f" + std::to_string(i));
    ASSERT_EQ(1501u, listing("D:\\*.*").size());
    for (int i = 0; i < 1500; ++i) ::unlink(path('D', "f" + std::to_string(i)).c_str());
    ::unlink(path('D', "Long Name A.txt").c_str());
    makeFile('D', "kept.txt", "kept");
    ASSERT_EQ(std::vector<std::string>{"KEPT.TXT"}, listing("D:\\*.*"));
    makeFile('E', "Long Name B.txt");
    ASSERT_EQ(std::vector<std::string>{"LONGNA~1.TXT"}, listing("E:\\*.*"));
    makeFile('D', "Long Name B.txt", "b");
    auto names = listing("D:\\*.*");
    std::set<std::string> set(names.begin(), names.end());
    EXPECT_EQ((std::set<std::string>{"KEPT.TXT", "LONGNA~2.TXT"}), set);
    EXPECT_EQ("kept", contentOf("D:\\KEPT.TXT"));
    EXPECT_EQ("<error 2>", contentOf("D:\\LONGNA~1.TXT"));
}

TEST_F(Names, ThousandsShareOneBasis) {
    const int count = 3000;
    for (int i = 0; i < count; ++i) makeFile('D', "Common prefix " + std::to_string(i) + ".txt");
    auto names = listing("D:\\*.*");
    ASSERT_EQ(static_cast<std::size_t>(count), names.size());
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(names.size(), unique.size());
    for (const char* expected : {"COMMON~1.TXT", "COMMON~9.TXT", "COMMO~10.TXT", "COMMO~99.TXT",
                                 "COMM~100.TXT", "COMM~999.TXT", "COM~1000.TXT", "COM~2991.TXT"})
        EXPECT_EQ(1u, unique.count(expected)) << expected;
    for (const auto& n : names) EXPECT_LE(n.size(), 12u);
}

TEST_F(Names, InvalidNamesFailLikeDos) {
    struct Case {
        const char* path;
        int createError;
    } cases[] = {
        {"D:\\A*B.TXT", dos::AccessDenied},     {"D:\\A?.TXT", dos::AccessDenied},
        {"D:\\A|B", dos::AccessDenied},         {"D:\\TOOLONGNAME.TXT", dos::AccessDenied},
        {"D:\\NAME.TEXT", dos::AccessDenied},   {"D:\\A.B.C", dos::AccessDenied},
        {"D:\\NO\\SUCH\\X.TXT", dos::PathNotFound}, {"D:\\LONGDIRNAME\\X", dos::PathNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos::HFILE_ERROR, dos::_lcreat(c.path, 0)) << c.path;
        EXPECT_EQ(c.createError, dos::lastError()) << c.path;
        // Never cut to a name that could be another file's.
        EXPECT_EQ(dos::HFILE_ERROR, dos::_lopen(c.path, dos::OF_READ)) << c.path;
        EXPECT_EQ(dos::PathNotFound, dos::lastError()) << c.path;
    }
    makeFile('D', "TOOLONGN.TXT");
    EXPECT_EQ(dos::HFILE_ERROR, dos::_lopen("D:\\TOOLONGNAME.TXT", dos::OF_READ));
    EXPECT_EQ(std::vector<std::string>{"TOOLONGN.TXT"}, listing("D:\\*.*"));
}

}  // namespace
