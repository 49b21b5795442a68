#include "platform/owl/status_line.h"

#include <QMainWindow>
#include <QStatusBar>

#include "platform/owl/framework_p.h"

namespace {

QMainWindow* frameOf(HWND window) {
    for (TWindowsObject* o = window; o; o = o->Parent)
        if (o->IsFlagSet(WB_MDIFRAME)) return TFramework::Alive(o) ? qobject_cast<QMainWindow*>(widgetOf(o)) : nullptr;
    return nullptr;
}

}  // namespace

void ShowStatusLine(HWND window, BOOL show) {
    QMainWindow* frame = frameOf(window);
    if (!frame) return;
    if (!show && !frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) return;
    QStatusBar* bar = frame->statusBar();  // made on first use
    bar->setSizeGripEnabled(false);
    bar->setVisible(show != FALSE);
}

BOOL IsStatusLineShown(HWND window) {
    QMainWindow* frame = frameOf(window);
    if (!frame) return FALSE;
    auto* bar = frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar && !bar->isHidden();
}

void SetStatusLineText(HWND window, const std::string& utf8) {
    QMainWindow* frame = frameOf(window);
    if (!frame) return;
    auto* bar = frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar) return;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
    if (bar->currentMessage() != text) bar->showMessage(text);
}

std::string GetStatusLineText(HWND window) {
    QMainWindow* frame = frameOf(window);
    auto* bar = frame ? frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return bar ? bar->currentMessage().toUtf8().toStdString() : std::string();
}
