// Enter on a self-extracting archive (.EXE or .COM, whose program cannot
// run here) opens its members as an archive window; any other program still
// goes to Run.
#include <cstring>

#include "archive_fixture.h"

namespace {

class SelfExtractingTest : public ArchiveTest {};

TEST_F(SelfExtractingTest, EnterOnAProgramWithAnArchiveOpensItsMembers) {
    MakeArchive("W", "ARC.LZH", {{"A.TXT", "member A"}, {"B.TXT", "member B"}});
    const std::string archive = TempDrivesScope::readFile(path('D', "W/ARC.LZH"));
    // A DOS program in front of the archive; its text names a method too.
    const std::string program = "MZ" + std::string(3000, '\x90') + "-lh5- unpacker";
    makeFile('D', "W/SETUP.EXE", program + archive);
    makeFile('D', "W/INSTALL.COM", program + archive);
    makeFile('D', "W/PLAIN.EXE", program);
    for (const char* name : {"SETUP.EXE", "INSTALL.COM"}) {
        SCOPED_TRACE(name);
        TArchiveWindow& a = OpenArchive("D:\\W", name);
        EXPECT_EQ(a.GetCaption(), std::string("D:\\W\\") + name);
        EXPECT_EQ(a.count, 2);
        EXPECT_GE(MemberIndex("B.TXT"), 0);
    }
    EXPECT_TRUE(LHAISARCHIVE("D:\\W\\SETUP.EXE"));
    EXPECT_FALSE(LHAISARCHIVE("D:\\W\\PLAIN.EXE"));
    // A program without an archive opens the Run dialog with its name.
    Open("D:\\W");
    PutCursorOn("PLAIN.EXE");
    owltest::Script script;
    std::string shown;
    script.Dialog([&shown](owltest::DialogDriver& d) {
        shown = d.Text(ID_INPUT);
        d.Click(IDCANCEL);
    });
    Press(VK_RETURN);
    EXPECT_EQ(shown, "PLAIN.EXE");
    EXPECT_TRUE(script.Errors().empty());
}

}  // namespace
