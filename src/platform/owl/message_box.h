#pragma once
// MessageBox: a modal question with the buttons and icon of its style
// (MB_OK, MB_OKCANCEL, MB_YESNO, ... | MB_ICONxxx); returns the id of the
// button pressed (IDOK, IDCANCEL, IDYES, IDNO, ...). A null caption is "Error".
#include "platform/win/windef.h"

int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
