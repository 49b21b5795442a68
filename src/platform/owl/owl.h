#pragma once
// The window framework: everything a window, dialog or control of the
// program needs, in one include.
//
// How the pieces fit:
// - A window class derives from TWindow (an MDI child when its parent is the
//   TMDIFrame or its ClientWnd), declares DECLARE_RESPONSE_TABLE(TClass) and
//   binds messages and command numbers in DEFINE_RESPONSE_TABLE(TClass,
//   TBase) ... END_RESPONSE_TABLE. A response that wants the framework's
//   handling calls the base's response (TWindow::WMSize(msg) ...).
// - Windows are made with GetApplication()->MakeWindow(new TX(...)); the
//   framework owns them from then on and deletes them after they are
//   destroyed (CloseWindow, ShutDownWindow, the close box, Ctrl+F4, Alt+F4).
// - WM_CREATE comes with the window already sized; WM_SIZE follows it.
// - Painting: WM_PAINT (BeginPaint/EndPaint, or TWindow::Paint through the
//   default response) draws the invalid region; GetDC draws at any time.
//   InvalidateRect's erase paints the class background first.
// - Dialogs: constructed with their parent and resource name, control
//   objects made in the constructor with the dialog as parent; run with
//   GetApplication()->ExecDialog(new TD(...)), which returns IDOK/IDCANCEL
//   and deletes the dialog object.
// - Resources (dialog templates, menus, icons) must be registered before the
//   windows that use them are made; register them from a function the entry
//   function calls (a static registrar in a static library may be dropped by
//   the linker).
// - Input reaches the program one response at a time; while a response
//   runs, GetKeyState keeps taking input (Escape, Shift) without dispatching it.
#include "platform/gdi/gdi.h"
#include "platform/owl/application.h"
#include "platform/owl/change_notify.h"
#include "platform/owl/controls.h"
#include "platform/owl/dialog.h"
#include "platform/owl/key_state.h"
#include "platform/owl/mdi_frame.h"
#include "platform/owl/message_box.h"
#include "platform/owl/resources.h"
#include "platform/owl/response_table.h"
#include "platform/owl/scroller.h"
#include "platform/owl/status_line.h"
#include "platform/owl/timer.h"
#include "platform/owl/window.h"
#include "platform/win/windef.h"
