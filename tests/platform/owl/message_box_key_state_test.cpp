// Message boxes answered by a script, the key state a long response polls
// while input keeps arriving, and messages posted meanwhile.
#include <string>
#include <thread>
#include <vector>

#include "support/owl_fixture.h"

namespace {

TEST(MessageBox, ScriptedAnswersAndWhatWasAsked) {
    TestApp();
    owltest::Script script;
    script.MessageBox(IDOK).MessageBox(IDCANCEL).MessageBox(IDYES, true).MessageBox(IDOK);
    EXPECT_EQ(MessageBox(nullptr, "2", "Debug Box", MB_OK), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "q", "File Delete", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(MessageBox(nullptr, "y", nullptr, MB_YESNO | MB_ICONEXCLAMATION), IDYES);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);  // answered with Shift held
    EXPECT_EQ(MessageBox(nullptr, "next", "c", MB_OK | MB_ICONSTOP), IDOK);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // released for the next answer
    ASSERT_EQ(script.Log().size(), 4u);
    EXPECT_EQ(script.Log()[1].caption, "File Delete");
    EXPECT_EQ(script.Log()[1].text, "q");
    EXPECT_EQ(script.Log()[1].style, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(script.Log()[2].caption, "Error");  // no caption given
    EXPECT_TRUE(script.Errors().empty());

    // An answer the box does not offer, and a box nobody scripted.
    script.MessageBox(IDCANCEL);
    MessageBox(nullptr, "only ok", "c", MB_OK);
    EXPECT_EQ(MessageBox(nullptr, "unexpected", "c", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(script.Errors().size(), 2u);
}

TEST(MessageBox, DialogAnsweredWithShiftHeldLeavesShiftDownForTheCaller) {
    TestApp();
    TDialogTemplate t{"File Exist", 0, 0, 180, 98, WS_POPUP | WS_CAPTION,
                      {{TControlClass::Button, 101, "U", 11, 33, 160, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
                       {TControlClass::Button, IDCANCEL, "Cancel", 11, 78, 160, 15, BS_PUSHBUTTON}}};
    RegisterDialogTemplate("EXIST", t);
    struct TExist : TDialog {
        TExist() : TDialog(nullptr, "EXIST") {}
        void DefWndProc(TMessage& m) override {
            if (m.Message == WM_COMMAND && m.WParam == 101) EndDialog(IDOK);
            else TDialog::DefWndProc(m);
        }
    };
    owltest::Script script;
    script.DialogButton(101, true).DialogButton(101);
    EXPECT_EQ(TestApp().ExecDialog(new TExist), IDOK);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(TestApp().ExecDialog(new TExist), IDOK);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_TRUE(script.Errors().empty());
}

class TBusy : public TWindow {
public:
    TBusy() : TWindow(nullptr, "busy") {}
    DECLARE_RESPONSE_TABLE(TBusy);
    void WMKeyDown(TMessage& m) {
        keys.push_back(m.WParam);
        if (m.WParam != 'C') return;
        // A long operation: it stops when it sees Escape.
        for (polls = 0; polls < 1000; ++polls) {
            if (GetKeyState(VK_ESCAPE) < 0) {
                sawEscape = true;
                break;
            }
            if (polls == 0) {
                owltest::PostKey(this, 'D');  // typed meanwhile: never a command
                owltest::PostKey(this, VK_ESCAPE);
            }
        }
    }
    std::vector<WPARAM> keys;
    int polls = 0;
    bool sawEscape = false;
};
DEFINE_RESPONSE_TABLE(TBusy, TWindow)
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
END_RESPONSE_TABLE;

TEST(KeyState, ALongResponseSeesEscapeButNoOtherKeyIsDispatched) {
    auto* w = ShowWindowObject(new TBusy);
    owltest::PressKey(w, 'C');
    EXPECT_TRUE(w->sawEscape);
    EXPECT_LT(w->polls, 1000);
    owltest::ProcessEvents();
    EXPECT_EQ(w->keys, std::vector<WPARAM>{'C'});
    owltest::ReleaseAllKeys();

    owltest::SetKeyState(VK_CONTROL, true);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    owltest::SetKeyState(VK_CONTROL, false);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    delete w;
}

// A message posted from another thread while a response runs waits for it
// to end; one posted to a window that is gone by then reaches nothing.
class TPosted : public TWindow {
public:
    TPosted() : TWindow(nullptr, "posted") {}
    DECLARE_RESPONSE_TABLE(TPosted);
    void WMKeyDown(TMessage& m) {
        log.push_back(m.WParam);
        std::thread([this] { PostMessage(this, WM_USER + 1, 7); }).join();
        for (int i = 0; i < 10; ++i) GetKeyState(VK_ESCAPE);  // takes pending events
        log.push_back(0);
    }
    void Posted(TMessage& m) { log.push_back(m.Message + m.WParam); }
    std::vector<WPARAM> log;
};
DEFINE_RESPONSE_TABLE(TPosted, TWindow)
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
    EV_MESSAGE(WM_USER + 1, Posted),
END_RESPONSE_TABLE;

TEST(PostMessage, ArrivesAfterTheRunningResponseAndOnlyToALiveWindow) {
    auto* w = ShowWindowObject(new TPosted);
    owltest::PressKey(w, 'P');
    owltest::ProcessEvents();
    EXPECT_EQ(w->log, (std::vector<WPARAM>{'P', 0, WM_USER + 1 + 7}));
    auto* gone = ShowWindowObject(new TPosted);
    EXPECT_TRUE(PostMessage(gone, WM_USER + 1));
    delete gone;
    owltest::ProcessEvents();
    delete w;
}

}  // namespace
