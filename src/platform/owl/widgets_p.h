#pragma once
// The Qt widgets behind TWindow: the host (the window with its scroll bars)
// and the client area whose events become messages.
#include <QWidget>

#include "platform/owl/framework_p.h"

class ClientWidget : public QWidget {
public:
    ClientWidget(TWindowPrivate* d, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is a key like any other

private:
    void mouseMessage(QMouseEvent* e, UINT msg);
    TWindowPrivate* d_;
    int wheelRest_ = 0;  // a fine wheel's movement short of a notch
};

class HostWidget : public QWidget {
public:
    HostWidget(TWindowsObject* owner, QWidget* parent);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TWindowsObject* owner_;
};

// Runs WM_CLOSE for a close request from Qt; true when the window went.
bool handleCloseRequest(TWindowsObject* owner);
