#include "resources/font_dialog.h"

#include "platform/owl/owl.h"

namespace {

TDialogTemplate fontList() {
    return {"FONT LIST", 89, 22, 154, 96, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
            {
                {TControlClass::ListBox, 101, "", 7, 5, 105, 90,
                 LBS_SORT | LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
                {TControlClass::Button, IDOK, "OK", 115, 10, 35, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
                {TControlClass::Button, IDCANCEL, "Cancel", 115, 35, 35, 15, BS_PUSHBUTTON | WS_TABSTOP},
            }};
}

}  // namespace

void RegisterFontDialogTemplate() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterDialogTemplate("DIALOG_2", fontList());
}
