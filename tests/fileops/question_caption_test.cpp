// A question about an entry does not name it (File Exist, the protected-file
// and directory questions of Delete): the window's caption does. Over many
// quick entries the caption is updated only now and then, so these tests
// put the entry asked about after a run of others.
#include <cstdio>
#include <string>

#include "fileops_fixture.h"

namespace {

// What the caption of the window said while each question was asked.
std::vector<std::string> ownerCaptions(const owltest::Script& s) {
    std::vector<std::string> c;
    for (const owltest::Seen& seen : s.Log()) c.push_back(seen.ownerCaption);
    return c;
}

}  // namespace

class QuestionCaption : public FileOpsTest {
protected:
    // D:\W with 200 small files, then ZZ.TXT, then the directory ZZDIR.
    void makeRun() {
        for (int i = 0; i < 200; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "W/A%03d.TXT", i);
            makeFile('D', name, "a");
        }
        makeFile('D', "W/ZZ.TXT", "new");
        makeFile('D', "W/ZZDIR/IN.TXT", "in");
        Open("D:\\W");
        window->Refresh(FALSE);
        for (std::int32_t i = 0; i < window->count; ++i)
            if (window->entries.at(i).name[0] != '.') window->entries.at(i).attr |= TFname::Marked;
    }
};

TEST_F(QuestionCaption, FileExistShowsTheFileItAsksAbout) {
    struct Case {
        const char* what;
        int key;
        const char* destination;
        char drive;
    };
    const Case cases[] = {
        {"copy", 'C', "E:\\DST", 'E'},
        {"move to another drive", 'M', "E:\\DST", 'E'},
        {"move on the drive", 'M', "D:\\DST", 'D'},
    };
    for (const Case& c : cases) {
        makeRun();
        makeFile(c.drive, "DST/ZZ.TXT", "old");
        owltest::Script script;
        answerLine(script, c.destination);
        script.DialogButton(104);  // N: the old file stays
        Press(c.key);
        EXPECT_TRUE(script.Errors().empty()) << c.what;
        const std::vector<std::string> captions = ownerCaptions(script);
        ASSERT_EQ(captions.size(), 2u) << c.what;
        EXPECT_EQ(captions[1], "ZZ.TXT") << c.what;
        EXPECT_EQ(readFile(path(c.drive, "DST/ZZ.TXT")), "old") << c.what;
        std::filesystem::remove_all(path('D', "W"));
        std::filesystem::remove_all(path(c.drive, "DST"));
    }
}

TEST_F(QuestionCaption, DeleteShowsTheProtectedFileAndTheDirectoryItAsksAbout) {
    makeRun();
    ASSERT_EQ(dos::setfileattr("D:\\W\\ZZ.TXT", dos::ReadOnly), 0);
    owltest::Script script;
    script.MessageBox(IDOK);      // delete the marked files
    script.MessageBox(IDCANCEL);  // not the read-only one
    script.MessageBox(IDCANCEL);  // nor the directory
    Press('D');
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(ownerCaptions(script), (std::vector<std::string>{"D:\\W", "ZZ.TXT", "ZZDIR"}));
    EXPECT_TRUE(exists(path('D', "W/ZZ.TXT")));
    EXPECT_TRUE(exists(path('D', "W/ZZDIR/IN.TXT")));
    EXPECT_FALSE(exists(path('D', "W/A199.TXT")));
}
