// The ends of a run that do not come from the program's own keys: a signal
// (kill -TERM, the terminal's hang-up or Ctrl+C) and the session manager's
// logout. Both end the run as Alt+F4 does: open dialogs answer Cancel, a
// running operation sees Escape, then the main window is closed, so the
// program saves what it saves on closing.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/owl/application.h"
#include "platform/owl/framework_p.h"
#include "platform/owl/widgets_p.h"

namespace {

int g_wake[2] = {-1, -1};  // the signal handler's byte wakes the message loop
bool g_ending = false;

void onSignal(int) {
    const char byte = 1;
    if (::write(g_wake[1], &byte, 1) < 0) {
        // Nothing a signal handler can do; a byte already waiting does the job.
    }
}

void endRun() {
    g_ending = true;
    TApplication* app = TApplication::Instance();
    if (!app || !TFramework::Alive(app->MainWindow) || TFramework::Destroying(app->MainWindow)) {
        PostQuitMessage(0);
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        QTimer::singleShot(0, endRun);
        return;
    }
    if (!TFramework::CanDispatch()) {  // an operation runs: it sees Escape meanwhile
        QTimer::singleShot(50, endRun);
        return;
    }
    handleCloseRequest(app->MainWindow);
    // A main window that refuses to close does not keep a run that must end.
    if (TFramework::Alive(app->MainWindow) && !TFramework::Destroying(app->MainWindow)) PostQuitMessage(0);
}

}  // namespace

bool runEnding() { return g_ending; }

void installRunEnd() {
    static bool installed = false;
    if (installed || !QCoreApplication::instance()) return;
    installed = true;
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        auto* notifier = new QSocketNotifier(g_wake[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char bytes[16];
            while (::read(g_wake[0], bytes, sizeof bytes) > 0) {
            }
            endRun();
        });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int s : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(s, &action, nullptr);
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, [](QSessionManager&) { endRun(); });
}
