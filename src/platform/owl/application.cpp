#include "platform/owl/application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>

#include "platform/owl/dialog.h"
#include "platform/owl/framework_p.h"
#include "platform/owl/mdi_frame.h"
#include "platform/owl/widgets_p.h"

namespace {

TApplication* g_app = nullptr;
bool g_quitPosted = false;
int g_quitCode = 0;

// Sees every input event first: records the key state, keeps input away
// from the windows while a response runs, and gives Alt+F4 and Ctrl+F4
// their Windows meaning whether or not a window manager provides them.
class InputFilter : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(e);
            bool press = e->type() == QEvent::KeyPress;
            recordKeyEvent(ke, press);
            if (!TFramework::CanDispatch()) return true;
            if (press && ke->key() == Qt::Key_F4) {
                if (ke->modifiers() & Qt::AltModifier) return closeMain();
                if (ke->modifiers() & Qt::ControlModifier) return closeActiveChild(target);
            }
            return false;
        }
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            return !TFramework::CanDispatch();
        default:
            return false;
        }
    }

private:
    static bool closeMain() {
        TApplication* app = TApplication::Instance();
        if (!app || !TFramework::Alive(app->MainWindow)) return false;
        if (QApplication::activeModalWidget()) return false;  // a dialog closes itself
        handleCloseRequest(app->MainWindow);
        return true;
    }
    static bool closeActiveChild(QObject* target) {
        TApplication* app = TApplication::Instance();
        auto* frame = app ? dynamic_cast<TMDIFrame*>(app->MainWindow) : nullptr;
        if (!frame || !frame->ClientWnd || QApplication::activeModalWidget()) return false;
        auto* w = qobject_cast<QWidget*>(target);
        if (w && w->window() != frame->Widget()) return false;
        TWindowsObject* child = frame->ClientWnd->ActiveChild();
        if (child) handleCloseRequest(child);
        return true;
    }
};

}  // namespace

void installInputFilter() {
    static InputFilter* filter = nullptr;
    if (filter || !QCoreApplication::instance()) return;
    filter = new InputFilter;
    QCoreApplication::instance()->installEventFilter(filter);
}

TApplication::TApplication(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                           const char*, int cmdShow)
    : Name(name ? name : ""), hInstance(instance), hPrevInstance(prevInstance), nCmdShow(cmdShow) {
    if (!QApplication::instance()) {
        static int argc = 1;
        static char arg0[] = "rukan";
        static char* argv[] = {arg0, nullptr};
        new QApplication(argc, argv);
        ownsQt_ = true;
    }
    // The loop ends with WM_QUIT only, never because no window is shown.
    QApplication::setQuitOnLastWindowClosed(false);
    installInputFilter();
    previous_ = g_app;
    g_app = this;
    g_quitPosted = false;
}

TApplication::~TApplication() {
    if (TFramework::Alive(MainWindow)) delete MainWindow;
    MainWindow = nullptr;
    TFramework::DeletePending();
    if (g_app == this) g_app = previous_;
    if (ownsQt_) delete QApplication::instance();
}

TApplication* TApplication::Instance() { return g_app; }

void TApplication::InitMainWindow() {
    MainWindow = new TWindow(nullptr, Name.c_str());
}

bool TApplication::Start() {
    g_quitPosted = false;
    InitMainWindow();
    TWindowsObject* made = MainWindow ? MakeWindow(MainWindow) : nullptr;
    if (!made) {
        MainWindow = nullptr;
        Status = EM_INVALIDMAINWINDOW;
        std::fprintf(stderr, "%s: the main window could not be created\n", Name.c_str());
        return false;
    }
    MainWindow->Show(nCmdShow);
    if (QWidget* w = MainWindow->Widget()) w->activateWindow();
    return true;
}

void TApplication::Run() {
    if (!Start()) return;
    if (g_quitPosted) {
        Status = g_quitCode;
        return;
    }
    Status = QApplication::exec();
}

int TApplication::ExecDialog(TDialog* dialog) {
    if (!dialog) return -1;
    int result = dialog->Execute();
    delete dialog;
    return result;
}

TWindowsObject* TApplication::MakeWindow(TWindowsObject* window) {
    if (!window) return nullptr;
    if (!window->Create()) {
        if (TFramework::Alive(window)) delete window;
        return nullptr;
    }
    if (window != MainWindow && (window->Attr.Style & WS_VISIBLE)) {
        window->Show(SW_SHOWNORMAL);
        if (window->IsFlagSet(WB_MDICHILD))
            if (auto* sub = qobject_cast<QMdiSubWindow*>(outerWidget(window)))
                if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    }
    return window;
}

void PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    g_quitCode = exitCode;
    if (QCoreApplication::instance()) QCoreApplication::exit(exitCode);
}
