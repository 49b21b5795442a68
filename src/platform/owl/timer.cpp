/*
 * Maps Win32-style timer calls onto QTimers kept in one map keyed by window and id, each timeout
 * dispatching WM_TIMER with that id. SetTimer on an existing pair restarts its timer, and
 * KillTimer deletes the timer and drops the entry.
 */
#include "platform/owl/timer.h"

#include <QTimer>

#include <map>
#include <utility>

#include "platform/owl/framework_p.h"

namespace {

// A timer is a child of its window's widget and goes with it.
std::map<std::pair<HWND, UINT>, QPointer<QTimer>>& timers() {
    static std::map<std::pair<HWND, UINT>, QPointer<QTimer>> t;
    return t;
}

}  // namespace

UINT SetTimer(HWND w, UINT id, UINT elapse) {
    if (!TFramework::Alive(w) || !widgetOf(w)) return 0;
    QPointer<QTimer>& slot = timers()[{w, id}];
    // A timer is parented to the window's widget, so the QPointer goes null when that widget is
    // destroyed, and the next SetTimer makes a fresh timer.
    if (!slot) {
        slot = new QTimer(widgetOf(w));
        QObject::connect(slot.data(), &QTimer::timeout, slot.data(), [w, id] {
            TFramework::Dispatch(w, WM_TIMER, id, 0);
        });
    }
    slot->start(static_cast<int>(elapse));
    return id;
}

BOOL KillTimer(HWND w, UINT id) {
    auto it = timers().find({w, id});
    if (it == timers().end()) return FALSE;
    // An entry whose timer already died is still erased but reports FALSE.
    const bool had = !it->second.isNull();
    if (had) delete it->second.data();
    timers().erase(it);
    return had ? TRUE : FALSE;
}
