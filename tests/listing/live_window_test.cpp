// Live file windows: a directory changed on disk, by another process or by
// the program's own calls while another window is active, is listed again
// by the windows that show it, keeping the cursor and the marks on the same
// names.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "listing/file_window_fixture.h"
#include "listing/fname_order.h"

namespace {

// Counts its reads of the directory.
class TCountingWindow : public TFileWindow {
public:
    using TFileWindow::TFileWindow;
    void Rescan() override {
        ++reads;
        TFileWindow::Rescan();
    }
    int reads = 0;
};

class LiveWindow : public FileWindowTest {
protected:
    // Processes events until the condition holds, for at most five seconds.
    static bool waitFor(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            owltest::ProcessEvents();
        }
        return true;
    }
    // Events for a while longer: a second read would come in that time.
    static void settle() {
        for (int i = 0; i < 80; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            owltest::ProcessEvents();
        }
    }
    static std::set<std::string> markedNames(TFileWindow* w) {
        std::set<std::string> names;
        for (int i = 0; i < w->count; ++i)
            if (w->entries.at(i).attr & TFname::Marked) names.insert(w->entries.at(i).name);
        return names;
    }
};

TEST_F(LiveWindow, ChangesByAnotherProcessAreListedKeepingCursorAndMarksByName) {
    for (const char* f : {"B.TXT", "C.TXT", "D.TXT", "E.TXT"}) makeFile('D', std::string("W/") + f, "x");
    auto* w = open<TCountingWindow>("D:\\W");
    w->entries.setSortCode(SortByName | SortUp);
    w->Refresh(FALSE);
    w->cursor = indexOf(w, "C.TXT");
    for (const char* m : {"B.TXT", "E.TXT"}) w->entries.at(indexOf(w, m)).attr |= TFname::Marked;
    const int readsBefore = w->reads;

    // Names that sort before the cursor's, and one marked entry removed.
    const std::string dir = path('D', "W");
    ASSERT_EQ(std::system(("cd '" + dir + "' && touch A1.TXT A2.TXT A3.TXT && rm D.TXT E.TXT").c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return indexOf(w, "A3.TXT") >= 0 && indexOf(w, "E.TXT") < 0; }));
    settle();
    EXPECT_EQ(w->reads - readsBefore, 1);  // one burst, one read
    EXPECT_STREQ(w->entries.at(w->cursor).name, "C.TXT");
    EXPECT_EQ(w->cursor, indexOf(w, "C.TXT"));
    EXPECT_EQ(markedNames(w), (std::set<std::string>{"B.TXT"}));
    EXPECT_STREQ(w->curDir, "D:\\W");

    // A file written and closed in place is shown with its new size.
    ASSERT_EQ(std::system(("printf 12345 >> '" + dir + "/B.TXT'").c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return w->entries.at(indexOf(w, "B.TXT")).size == 6; }));
    EXPECT_EQ(markedNames(w), (std::set<std::string>{"B.TXT"}));
}

TEST_F(LiveWindow, ChangesMadeWhileTheWatchIsAddedAreListed) {
    makeFile('D', "W/A.TXT", "x");
    const std::string dir = path('D', "W");
    // Names are read ahead only from a directory whose stamp is old enough
    // to show any later change.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // After the names were read and before the watch is in place: a name
    // made (the directory's stamp moves) and a file written in place (it
    // does not).
    owltest::ChangeWhileNextWatchIsAdded([&] {
        ASSERT_EQ(std::system(("cd '" + dir + "' && touch B.TXT && printf 12345 >> A.TXT").c_str()), 0);
    });
    auto* w = open("D:\\W");
    ASSERT_GE(indexOf(w, "B.TXT"), 0);
    EXPECT_EQ(w->entries.at(indexOf(w, "A.TXT")).size, 6u);
}

TEST_F(LiveWindow, AnInactiveWindowFollowsTheProgramsOwnCopyAndLeavesTheCurrentDirectory) {
    makeFile('D', "DEST/OLD.TXT", "x");
    makeFile('E', "SRC/NEW.TXT", "y");
    auto* dest = open<TCountingWindow>("D:\\DEST");
    auto* src = open<TCountingWindow>("E:\\SRC");
    ASSERT_EQ(owltest::ActiveMdiChild(frame), src);
    ASSERT_EQ(indexOf(dest, "NEW.TXT"), -1);

    // As a copy of the active window writes its target.
    owltest::AsResponse([] {
        const dos::HFILE f = dos::_lcreat("D:\\DEST\\NEW.TXT", 0);
        ASSERT_NE(f, dos::HFILE_ERROR);
        dos::_lwrite(f, "y", 1);
        dos::_lclose(f);
    });
    ASSERT_TRUE(waitFor([&] { return indexOf(dest, "NEW.TXT") >= 0; }));
    char cwd[90];
    ASSERT_EQ(dos::getcwd(cwd, sizeof cwd), 0);
    EXPECT_STREQ(cwd, "E:\\SRC");
    EXPECT_STREQ(dest->curDir, "D:\\DEST");
    EXPECT_EQ(owltest::ActiveMdiChild(frame), src);

    // A command of the active window refreshes it at its end; the notice of
    // the same change costs no second read.
    const int reads = src->reads;
    owltest::AsResponse([src] {
        dos::HFILE f = dos::_lcreat("E:\\SRC\\MADE.TXT", 0);
        ASSERT_NE(f, dos::HFILE_ERROR);
        dos::_lclose(f);
        src->Refresh(FALSE);
    });
    settle();
    EXPECT_GE(indexOf(src, "MADE.TXT"), 0);
    EXPECT_EQ(src->reads - reads, 1);
}

TEST_F(LiveWindow, AWindowWhoseDirectoryWentShowsItsNearestParent) {
    makeFile('D', "TOP/GONE/F.TXT", "x");
    makeFile('E', "OTHER.TXT", "x");
    auto* w = open("D:\\TOP\\GONE");
    open("E:\\");
    ASSERT_EQ(std::system(("rm -r '" + path('D', "TOP/GONE") + "'").c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return std::string(w->curDir) == "D:\\TOP"; }));
    EXPECT_GE(indexOf(w, ".."), 0);
    EXPECT_EQ(indexOf(w, "GONE"), -1);
    char caption[90];
    GetWindowText(w, caption, sizeof caption);
    EXPECT_STREQ(caption, "D:\\TOP");
}

}  // namespace
