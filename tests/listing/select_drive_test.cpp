// Making a drive current only once it is ready.
#include "listing/select_drive.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/owl/testing/driver.h"
#include "platform/text/sjis.h"
#include "support/owl_fixture.h"
#include "support/temp_drives.h"

namespace {

using sjis::operator""_sj;

class SelectDriveTest : public TempDrives {
protected:
    void SetUp() override { TestApp(); }
    static unsigned current() {
        unsigned d = 0;
        dos::getdrive(&d);
        return d;
    }
};

TEST_F(SelectDriveTest, AReadyDriveBecomesCurrentWithoutAQuestion) {
    owltest::Script script;
    EXPECT_EQ(SelectDrive(nullptr, 4), 4);
    EXPECT_EQ(current(), 4u);
    EXPECT_TRUE(script.Log().empty());
}

// A missing link and a dangling one are both "not ready": OK asks again,
// Cancel keeps the current drive and returns it.
TEST_F(SelectDriveTest, NotReadyAsksUntilCancelledAndKeepsTheCurrentDrive) {
    removeDrive('E');
    const std::string dangling = addDrive('F');
    ::rmdir(dangling.c_str());
    for (std::int16_t d : {5, 6}) {
        owltest::Script script;
        script.MessageBox(IDOK).MessageBox(IDOK).MessageBox(IDCANCEL);
        EXPECT_EQ(SelectDrive(nullptr, d), 3) << d;
        EXPECT_EQ(current(), 3u);
        ASSERT_EQ(script.Log().size(), 3u);
        for (const owltest::Seen& s : script.Log()) {
            EXPECT_EQ(s.text, "装置の準備をしてください"_sj);
            EXPECT_EQ(s.caption, "Log Disk");
            EXPECT_EQ(s.style, static_cast<UINT>(MB_ICONQUESTION | MB_OKCANCEL));
        }
    }
}

}  // namespace
