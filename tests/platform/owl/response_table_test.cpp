// Response tables: lookup through the base classes' tables, and menu
// commands routed to the window that has the focus.
#include <string>
#include <vector>

#include "support/owl_fixture.h"

namespace {

std::vector<std::string> g_calls;

class TBaseWin : public TWindow {
public:
    TBaseWin(TWindowsObject* parent, const char* title) : TWindow(parent, title) {}
    DECLARE_RESPONSE_TABLE(TBaseWin);
    void WMKeyDown(TMessage& m) { g_calls.push_back(std::string(GetCaption()) + ":base-key:" + std::to_string(m.WParam)); }
    void CmDelete(TMessage&) { g_calls.push_back(GetCaption() + ":base-201"); }
    void DefWndProc(TMessage& m) override {
        if (m.Message == WM_CHAR) g_calls.push_back(GetCaption() + ":default-char");
        TWindow::DefWndProc(m);
    }
};
DEFINE_RESPONSE_TABLE(TBaseWin, TWindow)
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
    EV_COMMAND(201, CmDelete),
END_RESPONSE_TABLE;

class TDerivedWin : public TBaseWin {
public:
    using TBaseWin::TBaseWin;
    DECLARE_RESPONSE_TABLE(TDerivedWin);
    void CmDelete(TMessage&) { g_calls.push_back(GetCaption() + ":derived-201"); }
    void CmCopy(TMessage&) { g_calls.push_back(GetCaption() + ":derived-202"); }
};
DEFINE_RESPONSE_TABLE(TDerivedWin, TBaseWin)
    EV_COMMAND(201, CmDelete),
    EV_COMMAND(202, CmCopy),
END_RESPONSE_TABLE;

TEST(ResponseTable, DerivedTableFallsBackToItsBase) {
    TestApp();
    TBaseWin base(nullptr, "b");
    TDerivedWin derived(nullptr, "d");
    g_calls.clear();

    derived.HandleMessage(WM_COMMAND, 201);
    derived.HandleMessage(WM_COMMAND, 202);
    derived.HandleMessage(WM_KEYDOWN, VK_HOME);  // only the base answers it
    derived.HandleMessage(WM_CHAR, 'x');          // nobody: the default procedure
    base.HandleMessage(WM_COMMAND, 201);
    EXPECT_FALSE(base.DispatchCommand(202));       // the base has no 202
    EXPECT_TRUE(derived.DispatchCommand(202));     // looked up as the key handler does

    std::vector<std::string> expected = {"d:derived-201", "d:derived-202", "d:base-key:36",
                                         "d:default-char", "b:base-201",  "d:derived-202"};
    EXPECT_EQ(g_calls, expected);
}

class TChild : public TDerivedWin {
public:
    using TDerivedWin::TDerivedWin;
};

class TTestFrame : public TMDIFrame {
public:
    TTestFrame() : TMDIFrame("FRAME", "TESTMENU") {}
    DECLARE_RESPONSE_TABLE(TTestFrame);
    TWindowsObject* CreateChild() override {
        std::string name = "c" + std::to_string(++made);
        return GetApplication()->MakeWindow(new TChild(this, name.c_str()));
    }
    void CmOwn(TMessage&) { g_calls.push_back("frame-300"); }
    int made = 0;
};
DEFINE_RESPONSE_TABLE(TTestFrame, TMDIFrame)
    EV_COMMAND(300, CmOwn),
END_RESPONSE_TABLE;

TEST(ResponseTable, MenuCommandsGoToTheFocusedChildAndMdiCommandsToTheFrame) {
    TestApp();
    TMenuTemplate menu;
    menu.items = {{"&MDI", 0, {{"N&ew", CM_CREATECHILD, {}}, {"C&lose All", CM_CLOSECHILDREN, {}}}},
                  {"&File", 0, {{"&Delete", 201, {}}, {"&Copy", 202, {}}, {"&Own", 300, {}}}}};
    RegisterMenuTemplate("TESTMENU", menu);
    auto* frame = new TTestFrame;
    ASSERT_TRUE(TestApp().MakeWindow(frame));
    frame->Show(SW_SHOWNORMAL);
    owltest::ProcessEvents();
    EXPECT_EQ(owltest::MenuTitles(frame), (std::vector<std::string>{"&MDI", "&File"}));

    ASSERT_TRUE(owltest::ChooseMenu(frame, CM_CREATECHILD));  // New reaches CreateChild
    ASSERT_TRUE(owltest::ChooseMenu(frame, CM_CREATECHILD));
    auto kids = owltest::MdiChildren(frame);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(owltest::ActiveMdiChild(frame), kids[1]);

    g_calls.clear();
    owltest::ChooseMenu(frame, 201);
    SetFocus(kids[0]);
    owltest::ChooseMenu(frame, 202);
    owltest::ChooseMenu(frame, 300);  // no child answers it: the frame does
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c2:derived-201", "c1:derived-202", "frame-300"}));

    owltest::ChooseMenu(frame, CM_CLOSECHILDREN);
    owltest::ProcessEvents();
    EXPECT_TRUE(owltest::MdiChildren(frame).empty());
    owltest::ChooseMenu(frame, CM_CREATECHILD);  // the frame stays and opens new ones
    EXPECT_EQ(owltest::MdiChildren(frame).size(), 1u);
    frame->ShutDownWindow();
    owltest::ProcessEvents();
}

}  // namespace
