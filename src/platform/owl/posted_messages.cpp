// Posted messages: queued from any thread, delivered by the message loop of
// the program's thread one at a time, never into a running response.
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <deque>
#include <mutex>

#include "platform/exec/exec.h"
#include "platform/owl/framework_p.h"

namespace {

struct Posted {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::mutex g_lock;
std::deque<Posted> g_queue;
QObject* g_receiver = nullptr;  // lives in the program's thread for the whole run

void schedule() { QMetaObject::invokeMethod(g_receiver, [] { deliverPostedMessages(); }, Qt::QueuedConnection); }

}  // namespace

void installPostedMessages() {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_receiver) g_receiver = new QObject;
}

void deliverPostedMessages() {
    // A response is running: the end of its dispatch asks again.
    while (TFramework::CanDispatch()) {
        Posted p;
        {
            std::lock_guard<std::mutex> guard(g_lock);
            if (g_queue.empty()) return;
            p = g_queue.front();
            g_queue.pop_front();
        }
        TFramework::Dispatch(p.window, p.message, p.wParam, p.lParam);
    }
}

void resumePostedMessages() {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_receiver && !g_queue.empty()) schedule();
}

BOOL PostMessage(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_receiver) return FALSE;
    g_queue.push_back({w, msg, wParam, lParam});
    schedule();
    return TRUE;
}

unsigned WinExecNotify(const char* line, unsigned show, HWND notify, UINT message) {
    return exec::start(line, [notify, message] { PostMessage(notify, message); });
}
