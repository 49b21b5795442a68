#pragma once
// The window framework: everything a window, dialog or control of the
// program needs, in one include.
#include "platform/gdi/gdi.h"
#include "platform/owl/application.h"
#include "platform/owl/controls.h"
#include "platform/owl/dialog.h"
#include "platform/owl/key_state.h"
#include "platform/owl/mdi_frame.h"
#include "platform/owl/message_box.h"
#include "platform/owl/resources.h"
#include "platform/owl/response_table.h"
#include "platform/owl/scroller.h"
#include "platform/owl/window.h"
#include "platform/owl/windef.h"
