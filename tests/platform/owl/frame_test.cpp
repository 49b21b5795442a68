// The MDI frame and its children: closing keys through the may-close
// query, activation messages, class names and icons.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "support/owl_fixture.h"

namespace {

std::vector<std::string> g_log;

class TKid : public TWindow {
public:
    TKid(TWindowsObject* parent, const char* title, bool agree = true) : TWindow(parent, title), agree_(agree) {}
    DECLARE_RESPONSE_TABLE(TKid);
    const char* GetClassName() override { return "ZTKID"; }
    void GetWindowClass(WNDCLASS& wc) override {
        TWindow::GetWindowClass(wc);
        wc.hIcon = LoadIcon(nullptr, "ICON_1");
    }
    bool CanClose() override {
        g_log.push_back(GetCaption() + ":may-close");
        return agree_;
    }
    void WMCreate(TMessage& m) {
        TWindow::WMCreate(m);
        GetClientRect(this, &atCreate);
        g_log.push_back(GetCaption() + ":create");
    }
    void WMSize(TMessage& m) {
        TWindow::WMSize(m);
        if (g_log.empty() || g_log.back() != GetCaption() + ":size") g_log.push_back(GetCaption() + ":size");
    }
    RECT atCreate{};
    void WMMDIActivate(TMessage& m) {
        g_log.push_back(GetCaption() + (m.WParam ? ":activate" : ":deactivate"));
        TWindow::WMMDIActivate(m);
    }
    bool agree_;
};
DEFINE_RESPONSE_TABLE(TKid, TWindow)
    EV_MESSAGE(WM_CREATE, WMCreate),
    EV_MESSAGE(WM_SIZE, WMSize),
    EV_MESSAGE(WM_MDIACTIVATE, WMMDIActivate),
END_RESPONSE_TABLE;

class TFrame : public TMDIFrame {
public:
    TFrame() : TMDIFrame("RUKAN", "NONE") {}
    DECLARE_RESPONSE_TABLE(TFrame);
    void WMActivate(TMessage& m) {
        activations.push_back(static_cast<int>(m.WParam));
        TMDIFrame::WMActivate(m);
    }
    std::vector<int> activations;
    bool CanClose() override {
        g_log.push_back("frame:may-close");
        return agree;
    }
    bool agree = false;
};

DEFINE_RESPONSE_TABLE(TFrame, TMDIFrame)
    EV_MESSAGE(WM_ACTIVATE, WMActivate),
END_RESPONSE_TABLE;

class TApp : public TApplication {
public:
    TApp() : TApplication("RUKAN") {}
    void InitMainWindow() override { MainWindow = new TFrame; }
};

TKid* addKid(TFrame* f, const char* name, bool agree = true) {
    return static_cast<TKid*>(TApplication::Instance()->MakeWindow(new TKid(f, name, agree)));
}

TEST(Frame, AltF4AsksTheFrameAndCtrlF4ClosesTheActiveChild) {
    TestApp();  // keeps the Qt application for the whole program
    TApp app;
    ASSERT_TRUE(app.Start());
    auto* frame = static_cast<TFrame*>(app.MainWindow);
    owltest::ProcessEvents();
    ASSERT_FALSE(frame->activations.empty());  // the shown frame became active
    EXPECT_EQ(frame->activations.back(), WA_ACTIVE);
    char text[80];
    GetWindowText(frame, text, sizeof text);
    EXPECT_STREQ(text, "RUKAN");

    g_log.clear();
    TKid* a = addKid(frame, "a");
    TKid* b = addKid(frame, "b", false);
    TKid* c = addKid(frame, "c");
    std::vector<std::string> activations;
    for (const std::string& e : g_log)
        if (e.find("activate") != std::string::npos) activations.push_back(e);
    EXPECT_EQ(activations, (std::vector<std::string>{"a:activate", "a:deactivate", "b:activate", "b:deactivate",
                                                     "c:activate"}));
    // A child has its size when it is created, and WM_SIZE follows WM_CREATE.
    EXPECT_EQ(g_log[0], "a:create");
    EXPECT_EQ(g_log[1], "a:size");
    owltest::ProcessEvents();
    RECT now;
    GetClientRect(c, &now);
    EXPECT_EQ(c->atCreate.right, now.right);
    EXPECT_EQ(c->atCreate.bottom, now.bottom);
    EXPECT_GT(now.right, 100);
    GetClassName(c, text, sizeof text);
    EXPECT_STREQ(text, "ZTKID");
    EXPECT_EQ(GetParent(c), frame->ClientWnd);

    // Ctrl+F4 closes the active child through its may-close query; the
    // next child becomes active.
    g_log.clear();
    owltest::PressKey(c, VK_F4, false, true);
    owltest::ProcessEvents();
    EXPECT_EQ(g_log.front(), "c:may-close");
    EXPECT_EQ(owltest::MdiChildren(frame), (std::vector<HWND>{a, b}));
    EXPECT_NE(owltest::ActiveMdiChild(frame), nullptr);

    // A child that refuses stays.
    SetFocus(b);
    g_log.clear();
    owltest::PressKey(b, VK_F4, false, true);
    owltest::ProcessEvents();
    EXPECT_EQ(g_log.back(), "b:may-close");
    EXPECT_EQ(owltest::MdiChildren(frame).size(), 2u);

    // Alt+F4 asks the frame; refused, nothing closes.
    g_log.clear();
    owltest::PressKey(a, VK_F4, false, false, true);
    owltest::ProcessEvents();
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame:may-close"}));
    EXPECT_EQ(app.MainWindow, frame);

    // Agreed, the frame goes with its children and the quit status is the
    // application's.
    frame->agree = true;
    app.Status = 0;
    owltest::PressKey(a, VK_F4, false, false, true);
    owltest::ProcessEvents();
    EXPECT_EQ(app.MainWindow, nullptr);
    EXPECT_EQ(app.Status, 0);
}

// The frame moved in WM_CREATE, before it is shown or framed, reports the
// rectangle it was given, and keeps it once shown.
class TPlacedFrame : public TMDIFrame {
public:
    TPlacedFrame() : TMDIFrame("P", "NONE") {}
    DECLARE_RESPONSE_TABLE(TPlacedFrame);
    void WMCreate(TMessage& m) {
        TMDIFrame::WMCreate(m);
        MoveWindow(this, 100, 50, 500, 300, FALSE);
        GetWindowRect(this, &atCreate);
    }
    RECT atCreate{};
};
DEFINE_RESPONSE_TABLE(TPlacedFrame, TMDIFrame)
    EV_MESSAGE(WM_CREATE, WMCreate),
END_RESPONSE_TABLE;

TEST(Frame, MoveWindowAndGetWindowRectAgreeAcrossShowing) {
    TestApp();
    auto* f = new TPlacedFrame;
    ASSERT_TRUE(TestApp().MakeWindow(f));
    f->Show(SW_SHOWNORMAL);
    owltest::ProcessEvents();
    RECT shown;
    GetWindowRect(f, &shown);
    for (const RECT& r : {f->atCreate, shown}) {
        EXPECT_EQ(r.left, 100);
        EXPECT_EQ(r.top, 50);
        EXPECT_EQ(r.right - r.left, 500);
        EXPECT_EQ(r.bottom - r.top, 300);
    }
    f->ShutDownWindow();
    owltest::ProcessEvents();
}

TEST(Frame, RunEndsWhenTheFrameClosesWithTheApplicationStatus) {
    TestApp();
    TApp app;
    app.Status = 7;
    QTimer::singleShot(0, [&app] {
        static_cast<TFrame*>(app.MainWindow)->agree = true;
        owltest::PressKey(app.MainWindow, VK_F4, false, false, true);
    });
    app.Run();
    EXPECT_EQ(app.Status, 7);
    EXPECT_EQ(app.MainWindow, nullptr);
}

// A dialog run for real (not scripted) from inside a response: the input
// it gets is dispatched although a response is running.
TEST(Frame, ModalDialogRunFromAResponseTakesItsInput) {
    TestApp();
    TDialogTemplate t{"Q", 10, 10, 100, 40, WS_POPUP | WS_CAPTION,
                      {{TControlClass::Edit, 100, "", 5, 5, 90, 12, WS_BORDER | WS_TABSTOP},
                       {TControlClass::Button, IDOK, "OK", 5, 22, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP}}};
    RegisterDialogTemplate("REAL", t);
    char buf[10] = "";
    int result = 0;
    QTimer::singleShot(50, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        QWidget* f = modal->focusWidget();
        for (Qt::Key k : {Qt::Key_A, Qt::Key_B, Qt::Key_Return}) {
            QString text = k == Qt::Key_Return ? QStringLiteral("\r") : QString(QChar(k + 32));
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
            QApplication::sendEvent(f ? f : modal, &press);
        }
    });
    struct TReal : TDialog {
        TReal(char* b) : TDialog(nullptr, "REAL"), buf(b) { edit = new TEdit(this, 100, 10); }
        void Ok(TMessage& m) override {
            edit->GetText(buf, 10);
            TDialog::Ok(m);
        }
        TEdit* edit;
        char* buf;
    };
    owltest::AsResponse([&] { result = TestApp().ExecDialog(new TReal(buf)); });
    EXPECT_EQ(result, IDOK);
    EXPECT_STREQ(buf, "ab");
}

TEST(Frame, MainWindowThatCannotBeCreatedSetsAFailureStatus) {
    TestApp();
    struct TNoWindow : TApplication {
        TNoWindow() : TApplication("X") {}
        void InitMainWindow() override { MainWindow = nullptr; }
    } app;
    app.Run();  // returns at once instead of running the loop
    EXPECT_EQ(app.Status, EM_INVALIDMAINWINDOW);
}

}  // namespace
