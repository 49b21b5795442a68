#pragma once
// What the test driver's sources share (Qt allowed here).
#include <QWidget>

#include "platform/owl/testing/driver.h"

namespace owltest {
// The widget a key for this window goes to: a dialog's focused control, a
// window's client area.
QWidget* keyTarget(HWND w);
// A key's press and release, with the modifiers held around it.
void pressKey(QWidget* target, int vk, bool shift, bool ctrl, bool alt);
// Shift held by a scripted answer is let go.
void forgetScriptedShift();
}  // namespace owltest
