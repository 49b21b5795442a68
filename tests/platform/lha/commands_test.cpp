// The LHA command lines on temporary drives: what the program sends, the
// listing it parses, and the faults that must not damage archives or write
// outside the destination.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/faults.h"
#include "test_dir.h"
#include "platform/dos/dos.h"
#include "platform/lha/crc16.h"
#include "platform/lha/header.h"
#include "platform/lha/lha.h"
#include "support/temp_drives.h"

namespace {

const std::string Fixtures = LhaTestDir + "/fixtures";

std::string run(const std::string& command, std::uint16_t size = 30720) {
    std::vector<char> out(size + 16u, '#');
    LHA(command.c_str(), out.data(), size);
    return out.data();
}

// A member line as the archive window reads it: eight heading lines
// skipped, then six fields per line until a line does not have them. The
// date is split at its hyphens (two-digit years are 19YY).
struct Listed {
    std::string name;
    long size, packed;
    int year, month, day, hour, minute, second;
};
std::vector<Listed> parseListing(const std::string& text) {
    std::vector<Listed> out;
    std::size_t pos = 0;
    for (int i = 0; i < 8 && pos != std::string::npos; ++i) {
        pos = text.find('\n', pos);
        if (pos != std::string::npos) ++pos;
    }
    while (pos != std::string::npos && pos < text.size() && text[pos] != '\n') {
        char name[64], ratio[64], date[64], time[64];
        Listed l{};
        if (std::sscanf(text.c_str() + pos, "%63s%ld%ld%63s%63s%63s", name, &l.size, &l.packed, ratio, date,
                        time) < 6)
            break;
        l.name = name;
        std::sscanf(date, "%d-%d-%d", &l.year, &l.month, &l.day);
        if (l.year < 100) l.year += 1900;
        std::sscanf(time, "%d:%d:%d", &l.hour, &l.minute, &l.second);
        out.push_back(l);
        pos = text.find('\n', pos);
        if (pos != std::string::npos) ++pos;
    }
    return out;
}

std::vector<std::string> names(const std::vector<Listed>& l) {
    std::vector<std::string> n;
    for (const auto& x : l) n.push_back(x.name);
    return n;
}

// A level-0 member stored as -lh0- under any name bytes, for archives that
// no honest writer makes.
std::string level0(const std::string& name, const std::string& data, std::uint8_t attr = 0x20) {
    std::string h;
    h += '\0';
    h += '\0';
    h += "-lh0-";
    auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) h += static_cast<char>(v >> (8 * i));
    };
    le32(static_cast<std::uint32_t>(data.size()));
    le32(static_cast<std::uint32_t>(data.size()));
    le32((std::uint32_t(0x2E8C) << 16) | 0x5000);  // 2003-04-12 10:00:00
    h += static_cast<char>(attr);
    h += '\0';
    h += static_cast<char>(name.size());
    h += name;
    std::uint16_t crc = lha::Crc16::of(data.data(), data.size());
    h += static_cast<char>(crc);
    h += static_cast<char>(crc >> 8);
    h[0] = static_cast<char>(h.size() - 2);
    unsigned sum = 0;
    for (std::size_t i = 2; i < h.size(); ++i) sum += static_cast<unsigned char>(h[i]);
    h[1] = static_cast<char>(sum);
    return h + data;
}

std::string hostFile(const std::string& path) { return TempDrivesScope::readFile(path); }

void writeHost(const std::string& path, const std::string& content) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

class LhaCommands : public TempDrives {};

TEST_F(LhaCommands, ArchivesFromAnotherWriterAreExtractedByteForByte) {
    const char* archives[] = {"l0_lh5.lzh", "l1_lh6.lzh", "l2_lh7.lzh", "l1_lh0.lzh"};
    const std::string files[] = {"DOCS/README.TXT", "DATA.BIN", "EMPTY.TXT", "\xE8\xA1\xA8.TXT"};  // 表.TXT
    for (const char* a : archives) {
        SCOPED_TRACE(a);
        makeFile('D', "ARC.LZH", hostFile(Fixtures + "/" + a));
        std::string out = run("x D:\\ARC.LZH E:\\OUT\\");
        for (const std::string& f : files)
            EXPECT_TRUE(hostFile(path('E', "OUT/" + f)) == hostFile(Fixtures + "/src/" + f)) << f << "\n" << out;
        struct stat st;
        ASSERT_EQ(::stat(path('E', "OUT/DATA.BIN").c_str(), &st), 0);
        std::tm tm{};
        localtime_r(&st.st_mtime, &tm);
        EXPECT_EQ(tm.tm_year + 1900, 2024);
        EXPECT_EQ(tm.tm_mon + 1, 2);
        EXPECT_EQ(tm.tm_mday, 29);
        std::vector<Listed> l = parseListing(run("l D:\\ARC.LZH"));
        EXPECT_EQ(names(l), (std::vector<std::string>{"README.TXT", "DATA.BIN", "EMPTY.TXT", "\x95\x5C.TXT"}));
        ASSERT_EQ(l.size(), 4u);
        EXPECT_EQ(l[0].year, 1997);
        EXPECT_EQ(l[1].year, 2024);
        EXPECT_EQ(l[1].size, 16000);
        EXPECT_EQ(l[3].second, 30);
        // "e" by the listing name, without the stored path; 表 keeps its 0x5C.
        run("e D:\\ARC.LZH E:\\ONE\\ \x95\x5C.TXT");
        run("e D:\\ARC.LZH E:\\ONE\\ README.TXT");
        EXPECT_TRUE(hostFile(path('E', "ONE/\xE8\xA1\xA8.TXT")) == hostFile(Fixtures + "/src/\xE8\xA1\xA8.TXT"));
        EXPECT_TRUE(hostFile(path('E', "ONE/README.TXT")) == hostFile(Fixtures + "/src/DOCS/README.TXT"));
        run("x D:\\ARC.LZH E:\\OUT\\");  // over the files already there
        EXPECT_TRUE(hostFile(path('E', "OUT/DATA.BIN")) == hostFile(Fixtures + "/src/DATA.BIN"));
    }
    // A directory entry with its member.
    makeFile('D', "DIRS.LZH", hostFile(Fixtures + "/l2_dirs.lzh"));
    run("x D:\\DIRS.LZH E:\\TREE\\");
    EXPECT_TRUE(hostFile(path('E', "TREE/DOCS/README.TXT")) == hostFile(Fixtures + "/src/DOCS/README.TXT"));
}

TEST_F(LhaCommands, AddListExtractDeleteAsTheProgramSendsThem) {
    std::string big;
    for (int i = 0; i < 4000; ++i) big += "line " + std::to_string(i % 37) + " of the report\r\n";
    makeFile('C', "WORK/REPORT.TXT", big, 946684800 + 86400 * 40);  // 2000-02-10
    makeFile('C', "WORK/A.BIN", std::string("\x00\x01\x02", 3), 731000000);   // 1993
    makeFile('C', "WORK/My Long Name.txt", "long");
    makeDir('C', "PACK");
    ASSERT_EQ(dos::chdir("C:\\WORK"), 0);
    // Packing: names as listed, relative to the current directory.
    run("a C:\\PACK\\NEW.LZH REPORT.TXT A.BIN MYLONG~1.TXT");
    std::vector<Listed> l = parseListing(run("l C:\\PACK\\NEW.LZH"));
    ASSERT_EQ(names(l), (std::vector<std::string>{"REPORT.TXT", "A.BIN", "MYLONG~1.TXT"}));
    EXPECT_EQ(l[0].size, static_cast<long>(big.size()));
    EXPECT_LT(l[0].packed, l[0].size / 4);
    EXPECT_EQ(l[1].packed, 3);  // stored: packing three bytes does not pay
    EXPECT_EQ(l[0].year, 2000);
    EXPECT_EQ(l[1].year, 1993);

    // Replacing a member of the same name keeps one member, with the new data.
    makeFile('C', "WORK/A.BIN", "new contents");
    run("a C:\\PACK\\NEW.LZH A.BIN");
    l = parseListing(run("l C:\\PACK\\NEW.LZH"));
    ASSERT_EQ(names(l), (std::vector<std::string>{"REPORT.TXT", "A.BIN", "MYLONG~1.TXT"}));
    EXPECT_EQ(l[1].size, 12);

    // View, Copy and Move extract by the listed name; the long name's alias works too.
    run("e C:\\PACK\\NEW.LZH C:\\WINDOWS\\TEMP\\ A.BIN");
    EXPECT_EQ(hostFile(path('C', "WINDOWS/TEMP/A.BIN")), "new contents");
    run("e C:\\PACK\\NEW.LZH D:\\ MYLONG~1.TXT");
    EXPECT_EQ(dos::access("D:\\MYLONG~1.TXT", 0), 0);
    // Unpacking keeps the stored names.
    run("x C:\\PACK\\NEW.LZH D:\\ALL\\");
    EXPECT_EQ(hostFile(path('D', "ALL/My Long Name.txt")), "long");
    EXPECT_TRUE(hostFile(path('D', "ALL/REPORT.TXT")) == big);

    // Delete, with and without the work directory.
    run("d -wC:\\WINDOWS\\TEMP C:\\PACK\\NEW.LZH A.BIN");
    run("d C:\\PACK\\NEW.LZH MYLONG~1.TXT");
    EXPECT_EQ(names(parseListing(run("l C:\\PACK\\NEW.LZH"))), std::vector<std::string>{"REPORT.TXT"});
}

TEST_F(LhaCommands, AFailedUpdateLeavesTheArchiveAsItWas) {
    makeFile('C', "ONE.TXT", std::string(50000, 'x'));
    makeFile('C', "TWO.TXT", "two");
    makeFile('C', "NEW.TXT", "new");
    run("a C:\\KEEP.LZH ONE.TXT TWO.TXT");
    const std::string before = hostFile(path('C', "KEEP.LZH"));
    ASSERT_FALSE(before.empty());

    struct Case {
        const char* what;
        const char* command;
        void (*fault)();
    };
    const Case cases[] = {
        {"missing input", "a C:\\KEEP.LZH NEW.TXT NONE.TXT", [] {}},
        {"unreadable input", "a C:\\KEEP.LZH NEW.TXT",
         [] { dos::faults::failPath("NEW.TXT", dos::faults::Open | dos::faults::Read, dos::AccessDenied); }},
        {"disk full while adding", "a C:\\KEEP.LZH NEW.TXT", [] { dos::faults::failWritesAfter(100); }},
        {"disk full while deleting", "d C:\\KEEP.LZH TWO.TXT", [] { dos::faults::failWritesAfter(10); }},
        {"deleting what is not there", "d C:\\KEEP.LZH NONE.TXT", [] {}},
    };
    for (const Case& c : cases) {
        dos::faults::clear();
        c.fault();
        std::string out = run(c.command);
        dos::faults::clear();
        EXPECT_EQ(hostFile(path('C', "KEEP.LZH")), before) << c.what << "\n" << out;
    }
    // No temporary file is left behind either.
    dos::find_t f;
    std::vector<std::string> left;
    for (int rc = dos::findfirst("C:\\*.*", 0, &f); rc == 0; rc = dos::findnext(&f)) left.push_back(f.name);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"KEEP.LZH", "NEW.TXT", "ONE.TXT", "TWO.TXT"}));
}

// Listing and extracting open the archive alike: a name that is missing,
// a directory, or a file that cannot be opened fails the command with the
// reason, and nothing is extracted.
TEST_F(LhaCommands, AnArchiveThatCannotBeOpenedFailsListingAndExtracting) {
    makeDir('D', "FOLDER.LZH");
    makeFile('C', "IN.TXT", "data");
    run("a D:\\SHUT.LZH C:\\IN.TXT");
    ASSERT_TRUE(exists(path('D', "SHUT.LZH")));
    struct Case {
        const char* archive;
        const char* reason;
        bool shut;
    };
    const Case cases[] = {
        {"D:\\NONE.LZH", "file not found", false},
        {"D:\\FOLDER.LZH", "access denied", false},
        {"D:\\SHUT.LZH", "access denied", true},
    };
    for (const Case& c : cases)
        for (const std::string command : {"l ", "x ", "e "}) {
            dos::faults::clear();
            if (c.shut) dos::faults::failPath("SHUT.LZH", dos::faults::Open, dos::AccessDenied);
            const std::string line = command + c.archive + (command == "l " ? "" : " E:\\OUT\\");
            std::vector<char> out(1024, '#');
            const std::uint16_t status = LHA(line.c_str(), out.data(), 1000);
            dos::faults::clear();
            EXPECT_EQ(status, 2) << line;
            EXPECT_EQ(std::string(out.data()), std::string("Cannot open ") + c.archive + ": " + c.reason + "\n")
                << line;
            EXPECT_FALSE(exists(path('E', "OUT/IN.TXT"))) << line;
        }
}

TEST_F(LhaCommands, AMemberFailingItsCrcLeavesNoFile) {
    std::string good = level0("GOOD.TXT", "good data");
    std::string bad = level0("BAD.TXT", "bad data!");
    bad[bad.size() - 3] ^= 1;  // data changed after the CRC was taken
    makeFile('D', "CRC.LZH", good + bad + std::string(1, '\0'));
    makeFile('E', "KEPT/BAD.TXT", "older file of that name");
    std::string out = run("x D:\\CRC.LZH E:\\NEW\\");
    EXPECT_EQ(hostFile(path('E', "NEW/GOOD.TXT")), "good data");
    EXPECT_FALSE(exists(path('E', "NEW/BAD.TXT"))) << out;
    EXPECT_NE(out.find("CRC"), std::string::npos) << out;
    run("e D:\\CRC.LZH E:\\KEPT\\ BAD.TXT");
    EXPECT_EQ(hostFile(path('E', "KEPT/BAD.TXT")), "older file of that name");
}

TEST_F(LhaCommands, NothingIsWrittenOutsideTheDestination) {
    std::string outside = addDrive('F');
    makeDir('E', "DEST");
    ASSERT_EQ(::symlink(outside.c_str(), path('E', "DEST/LINK").c_str()), 0);
    writeHost(outside + "/TARGET.TXT", "untouched");
    ASSERT_EQ(::symlink((outside + "/TARGET.TXT").c_str(), path('E', "DEST/FILE.TXT").c_str()), 0);

    lha::MemberHeader hidden;  // a path hidden inside the file-name extension
    hidden.path = {"..\\..\\HIDDEN.TXT"};
    hidden.originalSize = hidden.packedSize = 1;
    hidden.crc = lha::Crc16::of("h", 1);
    std::vector<std::uint8_t> hb = lha::writeHeader(hidden);
    std::string archive = level0("..\\UP.TXT", "up") + level0("\\ABS\\ROOT.TXT", "abs") +
                          level0("C:\\DRIVE.TXT", "drive") + level0("LINK\\IN.TXT", "in") +
                          level0("FILE.TXT", "through") + level0("CTL\x1B[1m.TXT", "ctl") +
                          std::string(hb.begin(), hb.end()) + "h" + std::string(1, '\0');
    makeFile('D', "EVIL.LZH", archive);
    std::string out = run("x D:\\EVIL.LZH E:\\DEST\\");
    // Absolute paths and drives are confined below the destination ...
    EXPECT_EQ(hostFile(path('E', "DEST/ABS/ROOT.TXT")), "abs");
    EXPECT_EQ(hostFile(path('E', "DEST/DRIVE.TXT")), "drive");
    // ... climbing out and writing through links are refused.
    EXPECT_FALSE(exists(path('E', "UP.TXT")));
    EXPECT_FALSE(exists(path('E', "HIDDEN.TXT")));
    EXPECT_FALSE(exists(path('E', "../HIDDEN.TXT")));
    EXPECT_FALSE(exists(outside + "/IN.TXT"));
    EXPECT_EQ(hostFile(outside + "/TARGET.TXT"), "untouched");
    // A control character reaches neither the host name nor the report.
    EXPECT_EQ(hostFile(path('E', "DEST/CTL_[1m.TXT")), "ctl");
    EXPECT_EQ(out.find('\x1B'), std::string::npos) << out;
    EXPECT_EQ(run("l D:\\EVIL.LZH").find('\x1B'), std::string::npos);
}

TEST_F(LhaCommands, ADamagedArchiveListsTheMembersBeforeTheDamage) {
    std::string whole = level0("ONE.TXT", "first") + level0("TWO.TXT", "second") +
                        level0("THREE.TXT", "third member") + std::string(1, '\0');
    std::size_t third = whole.find("THREE") - 22;
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badSum = whole;
    badSum[third + 1] ^= 0x55;
    const Case cases[] = {
        {"cut inside the third header", whole.substr(0, third + 10)},
        {"cut inside the third member's data", whole.substr(0, whole.size() - 5)},
        {"third header checksum wrong", badSum},
    };
    for (const Case& c : cases) {
        makeFile('D', "CUT.LZH", c.bytes);
        std::string text = run("l D:\\CUT.LZH");
        EXPECT_EQ(names(parseListing(text)), (std::vector<std::string>{"ONE.TXT", "TWO.TXT"})) << c.what;
        EXPECT_NE(text.find("damaged"), std::string::npos) << c.what;
        // Updating it would lose the rest: refused, archive unchanged.
        makeFile('C', "NEW.TXT", "new");
        run("a D:\\CUT.LZH NEW.TXT");
        EXPECT_EQ(hostFile(path('D', "CUT.LZH")), c.bytes) << c.what;
    }
}

TEST_F(LhaCommands, TheOutputBufferIsNeverOverrun) {
    makeFile('C', "A.TXT", "a");
    run("a C:\\S.LZH A.TXT");
    const std::string full = run("l C:\\S.LZH", 30720);
    ASSERT_GT(full.size(), 200u);
    for (std::uint16_t size : {0, 1, 2, 50, 200, 30720}) {
        std::vector<char> out(size + 64u, '#');
        LHA("l C:\\S.LZH", out.data(), size);
        for (std::size_t i = size; i < out.size(); ++i) ASSERT_EQ(out[i], '#') << "size " << size;
        if (size == 0) continue;
        std::string got(out.data());
        ASSERT_LT(got.size(), size);
        // Cut at a line end: a prefix of the full text made of whole lines.
        EXPECT_EQ(full.compare(0, got.size(), got), 0);
        EXPECT_TRUE(got.empty() || got.back() == '\n') << size;
    }
    EXPECT_EQ(LHASETBACKGROUNDMODE(0), 0);
}

}  // namespace

namespace {

TEST_F(LhaCommands, ExtractedFilesGetTheMembersTimeAndAttributes) {
    struct Case {
        const char* name;
        unsigned attribute;
    };
    const Case cases[] = {{"PLAIN.TXT", 0x20}, {"READONLY.TXT", 0x21}, {"HIDDEN.TXT", 0x22}, {"SYSTEM.TXT", 0x24}};
    std::string archive;
    for (const Case& c : cases) archive += level0(c.name, c.name, static_cast<std::uint8_t>(c.attribute));
    makeFile('D', "ATTR.LZH", archive + std::string(1, '\0'));
    run("x D:\\ATTR.LZH E:\\");
    for (const Case& c : cases) {
        std::string dosPath = std::string("E:\\") + c.name;
        unsigned attr = 0;
        ASSERT_EQ(dos::getfileattr(dosPath.c_str(), &attr), 0) << c.name;
        EXPECT_EQ(attr, c.attribute) << c.name;
        int h = dos::_lopen(dosPath.c_str(), dos::OF_READ);
        std::uint16_t date = 0, time = 0;
        ASSERT_EQ(dos::getftime(h, &date, &time), 0);
        dos::_lclose(h);
        EXPECT_EQ(date, 0x2E8C) << c.name;  // 2003-04-12, as stored
        EXPECT_EQ(time, 0x5000) << c.name;  // 10:00:00
    }
    // A read-only file is not overwritten, as DOS would not open it for writing.
    makeFile('D', "NEWER.LZH", level0("READONLY.TXT", "replaced?") + std::string(1, '\0'));
    run("x D:\\NEWER.LZH E:\\");
    EXPECT_EQ(readFile(path('E', "READONLY.TXT")), "READONLY.TXT");
}

}  // namespace

namespace {

TEST_F(LhaCommands, DestinationWordsAsTheProgramFormatsThem) {
    makeFile('C', "A.TXT", "a");
    run("a C:\\ONE.LZH A.TXT");
    makeDir('D', "SUB");
    makeDir('D', "\xE8\xA1\xA8");  // 表, whose second Shift JIS byte is "\"
    ASSERT_EQ(dos::chdir("D:\\SUB"), 0);
    struct Case {
        const char* word;
        const char* lands;  // below D:
    };
    const Case cases[] = {
        {"D:\\", "A.TXT"},
        {"D:\\\\", "A.TXT"},  // "%s\" after a root
        {"D:\\SUB\\", "SUB/A.TXT"},
        {"D:\\\x95\x5C\\", "\xE8\xA1\xA8/A.TXT"},
        {"D:\\NEW\\DEEP\\", "NEW/DEEP/A.TXT"},  // made as named
    };
    for (const Case& c : cases) {
        ::unlink(path('D', c.lands).c_str());
        run(std::string("e C:\\ONE.LZH ") + c.word + " A.TXT");
        EXPECT_EQ(readFile(path('D', c.lands)), "a") << c.word;
    }
    ::unlink(path('D', "SUB/A.TXT").c_str());
    unsigned drives = 0;
    ASSERT_EQ(dos::setdrive(4, &drives), 0);
    run("x C:\\ONE.LZH");  // no directory: the current one
    EXPECT_EQ(readFile(path('D', "SUB/A.TXT")), "a");
}

}  // namespace

TEST_F(LhaCommands, NamesDifferingOnlyInCaseAreEachStored) {
    makeFile('C', "WORK/case.txt", "lower");
    makeFile('C', "WORK/CASE.TXT", "upper");
    makeFile('C', "WORK/SUB/a.txt", "sub lower");
    makeFile('C', "WORK/SUB/A.TXT", "sub upper");
    ASSERT_EQ(dos::chdir("C:\\WORK"), 0);
    std::string names;
    dos::find_t f;
    for (int r = dos::findfirst("*.*", 0x37, &f); r == 0; r = dos::findnext(&f))
        if (f.name[0] != '.') names += std::string(" ") + f.name;
    char out[2000];
    // Named twice, a file is taken once.
    ASSERT_EQ(LHA(("a C:\\C.LZH" + names + " CASE.TXT").c_str(), out, sizeof out), 0) << out;
    ASSERT_EQ(LHA("x C:\\C.LZH D:\\X\\", out, sizeof out), 0) << out;
    std::multiset<std::string> got;
    for (const auto& e : std::filesystem::recursive_directory_iterator(path('D', "X")))
        if (e.is_regular_file()) got.insert(hostFile(e.path().string()));
    EXPECT_EQ(got, (std::multiset<std::string>{"lower", "upper", "sub lower", "sub upper"}));
}
