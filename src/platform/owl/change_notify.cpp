#include "platform/owl/change_notify.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QMdiSubWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "platform/dos/dos.h"
#include "platform/owl/framework_p.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// A burst ends when the directory has been quiet this long; changes that go
// on are shown at least this often; a message that cannot be sent (a
// response runs, the window is hidden) is tried again after a while.
constexpr Ms Quiet{100};
constexpr Ms MaxWait{500};
constexpr Ms Retry{100};

constexpr std::uint32_t Events = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB
                                 | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

struct Client {
    int wd = -1;
    std::string hostDir;
    bool pending = false;
    Clock::time_point first, last;   // the first and the latest change not yet sent
    Clock::time_point answered;      // when the window last finished answering
    Clock::duration cost{};          // how long that answer took
    QTimer* timer = nullptr;         // a child of the window's widget
};

struct Notifier {
    int fd = -1;
    QSocketNotifier* readable = nullptr;
    std::map<HWND, Client> clients;
    std::map<int, std::set<HWND>> watchers;  // by watch descriptor
};

Notifier& notifier() {
    static Notifier n;
    return n;
}

bool visible(HWND w) {
    QWidget* widget = widgetOf(w);
    if (!widget || !widget->isVisible() || widget->window()->isMinimized()) return false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(outerWidget(w))) return !sub->isMinimized();
    return true;
}

void deliver(HWND w);

void schedule(HWND w, Client& c) {
    const Clock::time_point now = Clock::now();
    Clock::time_point due = std::min(c.last + Quiet, c.first + MaxWait);
    due = std::max(due, c.answered + 2 * c.cost);
    const auto wait = std::chrono::duration_cast<Ms>(due - now).count();
    c.timer->start(static_cast<int>(std::max<long long>(0, wait)));
}

void changed(HWND w, Client& c) {
    const Clock::time_point now = Clock::now();
    if (!c.pending) c.first = now;
    c.pending = true;
    c.last = now;
    if (!c.timer->isActive()) schedule(w, c);
}

// Reads what the kernel has queued and marks the windows concerned.
void drain() {
    Notifier& n = notifier();
    if (n.fd < 0) return;
    alignas(struct inotify_event) char buffer[16384];
    std::set<int> touched;
    bool overflow = false;
    for (;;) {
        const ssize_t got = ::read(n.fd, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof *e + e->len);
            if (e->mask & IN_Q_OVERFLOW) overflow = true;
            else touched.insert(e->wd);
        }
    }
    for (auto& [w, c] : n.clients) {
        if (!overflow && !touched.count(c.wd)) continue;
        dos::noteHostChange(c.hostDir);
        changed(w, c);
    }
}

void ensureOpen() {
    Notifier& n = notifier();
    if (n.fd >= 0) return;
    n.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (n.fd < 0) return;
    n.readable = new QSocketNotifier(n.fd, QSocketNotifier::Read);
    QObject::connect(n.readable, &QSocketNotifier::activated, n.readable, [] { drain(); });
}

void release(HWND w) {
    Notifier& n = notifier();
    auto it = n.clients.find(w);
    if (it == n.clients.end()) return;
    const int wd = it->second.wd;
    auto& set = n.watchers[wd];
    set.erase(w);
    if (set.empty()) {
        n.watchers.erase(wd);
        if (wd >= 0) ::inotify_rm_watch(n.fd, wd);
    }
    n.clients.erase(it);
}

void deliver(HWND w) {
    Notifier& n = notifier();
    auto it = n.clients.find(w);
    if (it == n.clients.end() || !it->second.pending) return;
    Client& c = it->second;
    // Changes may have come in since the timer was set.
    const Clock::time_point now = Clock::now();
    if (now < std::max(std::min(c.last + Quiet, c.first + MaxWait), c.answered + 2 * c.cost)) {
        schedule(w, c);
        return;
    }
    if (TFramework::depth > 0 || !TFramework::Alive(w) || !visible(w)) {
        c.timer->start(static_cast<int>(Retry.count()));
        return;
    }
    c.pending = false;
    const Clock::time_point start = Clock::now();
    TFramework::Dispatch(w, WM_DIRCHANGED, 0, 0);
    // The window may have gone while it answered.
    it = n.clients.find(w);
    if (it == n.clients.end()) return;
    it->second.answered = Clock::now();
    it->second.cost = it->second.answered - start;
}

// Adds the watch of a directory the window is about to list. The kernel
// marks every entry of a directory that gets a watch, which takes a while in
// a large one: the watch is added on a thread of its own while the DOS layer
// reads the directory's names, and the listing that follows reads the
// entries' status only once it is in place. A change made meanwhile is still
// seen: a name made or removed moves the directory's stamp, which the
// listing checks, and every status is read after the watch began.
int addWatchWhileReading(int fd, const std::string& host) {
    std::function<void()> change;
    change.swap(changeBeforeNextWatch);
    std::promise<void> changed;
    std::future<void> made = changed.get_future();
    int wd = -1;
    std::thread adding;
    try {
        adding = std::thread([&] {
            if (change) made.wait();
            wd = ::inotify_add_watch(fd, host.c_str(), Events);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the watch comes after the names, and still
        // before the listing reads any status.
    }
    dos::readNames(host);
    if (change) change();
    changed.set_value();
    if (adding.joinable()) {
        adding.join();
    } else {
        wd = ::inotify_add_watch(fd, host.c_str(), Events);
    }
    return wd;
}

}  // namespace

std::function<void()> changeBeforeNextWatch;

BOOL WatchDirectory(HWND w, const char* dosDir) {
    if (!TFramework::Alive(w) || !widgetOf(w)) return FALSE;
    std::string host;
    if (dos::hostPath(dosDir, host) != dos::Ok) return FALSE;
    ensureOpen();
    Notifier& n = notifier();
    if (n.fd < 0) return FALSE;
    // What the kernel holds now came before this reading.
    drain();
    auto it = n.clients.find(w);
    if (it == n.clients.end() || it->second.hostDir != host) {
        const int wd = addWatchWhileReading(n.fd, host);
        if (it != n.clients.end() && it->second.wd == wd) {
            it->second.hostDir = host;
        } else {
            Client kept;
            if (it != n.clients.end()) {
                kept = it->second;
                release(w);
            }
            if (wd < 0) {
                if (kept.timer) kept.timer->deleteLater();
                return FALSE;
            }
            Client& c = n.clients[w];
            c = kept;
            c.wd = wd;
            c.hostDir = host;
            n.watchers[wd].insert(w);
            if (!c.timer) {
                c.timer = new QTimer(widgetOf(w));
                c.timer->setSingleShot(true);
                QObject::connect(c.timer, &QTimer::timeout, c.timer, [w] { deliver(w); });
                QObject::connect(widgetOf(w), &QObject::destroyed, n.readable, [w] { release(w); });
            }
        }
        it = n.clients.find(w);
    }
    it->second.pending = false;
    it->second.timer->stop();
    return TRUE;
}
