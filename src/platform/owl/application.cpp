/*
 * Runs a Windows-style application object on top of Qt. TakeArguments splits Qt's own options from
 * the program's before the object exists; the constructor builds the QApplication from those
 * options and installs the input filter and the posted-message handling; Run makes the main window
 * and enters Qt's loop. A global pointer makes the newest object the Instance and restores the
 * previous one when it is destroyed. PostQuitMessage sets a flag that Run checks, so a quit posted
 * while the main window is being made ends Run without entering the loop.
 */
#include "platform/owl/application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/owl/dialog.h"
#include "platform/owl/framework_p.h"
#include "platform/owl/mdi_frame.h"
#include "platform/owl/widgets_p.h"

namespace {

TApplication* g_app = nullptr;

// The options that the Qt application takes for itself, with one or two
// leading dashes; those of the first list take the next word as their value
// (or one joined with "=").
const char* const qtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger",
};
const char* const qtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The framework's share of the process's arguments, program name first.
std::vector<std::string>& frameworkArguments() {
    // Holds only a program name until TakeArguments runs; the constructor reads this list, so the
    // split must happen before a TApplication is made for Qt to see its options.
    static std::vector<std::string> args{"rukan"};
    return args;
}
bool g_quitPosted = false;
int g_quitCode = 0;

// Sees every input event first: records the key state, keeps input away
// from the windows while a response runs, and gives Alt+F4 and Ctrl+F4
// their Windows meaning whether or not a window manager provides them.
class InputFilter : public QObject {
protected:
    // Key state is recorded even when the event is then held back, so it stays in step with the
    // keyboard while a response runs; returning true keeps the event from its target.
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
        // A Ctrl+F4 pressed in a window other than the frame's own is left to that window.
        if (w && w->window() != widgetOf(frame)) return false;
        TWindowsObject* child = frame->ClientWnd->ActiveChild();
        if (child) handleCloseRequest(child);
        return true;
    }
};

}  // namespace

void installInputFilter() {
    // The static makes repeated calls do nothing once a filter exists, and a call made before any
    // Qt application exists installs nothing.
    static InputFilter* filter = nullptr;
    if (filter || !QCoreApplication::instance()) return;
    filter = new InputFilter;
    QCoreApplication::instance()->installEventFilter(filter);
}

std::vector<std::string> TakeArguments(int argc, char** argv) {
    std::vector<std::string>& framework = frameworkArguments();
    // Resetting to the single program name means a second call replaces the framework's share
    // instead of adding to it.
    framework.assign(1, argc > 0 && argv[0] ? argv[0] : "rukan");
    std::vector<std::string> program;
    auto isOption = [](const char* word, const char* const* names, std::size_t n, bool joined) {
        if (word[0] != '-') return false;
        // Example: "--style=fusion" skips both dashes to give "style=fusion", which matches
        // "style" with a joined value; "-stylex" matches nothing, because the character after a
        // name must end the word or be "=".
        const char* name = word + (word[1] == '-' ? 2 : 1);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t len = std::strlen(names[i]);
            if (std::strncmp(name, names[i], len) == 0 && (name[len] == '\0' || (joined && name[len] == '=')))
                return true;
        }
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        const std::size_t values = sizeof qtValueOptions / sizeof *qtValueOptions;
        const std::size_t flags = sizeof qtFlagOptions / sizeof *qtFlagOptions;
        if (isOption(word, qtValueOptions, values, true)) {
            framework.emplace_back(word);
            // A value option without "=" takes the next word as its value even if that word starts
            // with a dash; as the last word it is kept alone.
            if (!std::strchr(word, '=') && i + 1 < argc) framework.emplace_back(argv[++i]);
        } else if (isOption(word, qtFlagOptions, flags, false)) {
            framework.emplace_back(word);
        } else {
            program.emplace_back(word);
        }
    }
    return program;
}

TApplication::TApplication(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                           const char*, int cmdShow)
    : Name(name ? name : ""), hInstance(instance), hPrevInstance(prevInstance), nCmdShow(cmdShow) {
    if (!QApplication::instance()) {
        // Qt keeps argc and argv for the whole run.
        static std::vector<char*> argv;
        static int argc;
        argv.clear();
        for (std::string& word : frameworkArguments()) argv.push_back(word.data());
        argv.push_back(nullptr);
        // argc leaves out the terminating null that argv carries.
        argc = static_cast<int>(argv.size()) - 1;
        new QApplication(argc, argv.data());
        ownsQt_ = true;
    }
    // The loop ends with WM_QUIT only, never because no window is shown.
    QApplication::setQuitOnLastWindowClosed(false);
    installInputFilter();
    installPostedMessages();
    previous_ = g_app;
    g_app = this;
    g_quitPosted = false;
}

TApplication::~TApplication() {
    // Deleted only while TFramework still counts it alive, so a main window that is already gone
    // is not deleted a second time.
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
    // A failed MakeWindow has already deleted the object, which is why MainWindow is only cleared
    // here.
    TWindowsObject* made = MainWindow ? MakeWindow(MainWindow) : nullptr;
    if (!made) {
        MainWindow = nullptr;
        Status = EM_INVALIDMAINWINDOW;
        std::fprintf(stderr, "%s: the main window could not be created\n", Name.c_str());
        return false;
    }
    MainWindow->Show(nCmdShow);
    if (QWidget* w = widgetOf(MainWindow)) w->activateWindow();
    return true;
}

void TApplication::Run() {
    installRunEnd();
    if (!Start()) return;
    // A quit posted while the main window was made and shown ends Run before the loop starts, with
    // that exit code; QCoreApplication::exit has no effect on a loop that is not yet running.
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
    // The main window is left out because Start shows it with nCmdShow.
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
    // Without a Qt application only the flag and code are set, which Run reads.
    if (QCoreApplication::instance()) QCoreApplication::exit(exitCode);
}
