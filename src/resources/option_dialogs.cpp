#include "resources/option_dialogs.h"

#include "platform/owl/owl.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

namespace {

constexpr DWORD PopupDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD LineEdit = WS_BORDER | WS_TABSTOP;  // no horizontal scrolling

TDialogTemplate settings() {
    return {"ＲＵＫＡＮ設定"_sj, 5, 8, 304, 109, PopupDialog,
            {
                {TControlClass::Static, -1, "ファイル名表示幅"_sj, 20, 11, 65, 10, SS_LEFT},
                {TControlClass::Button, 101, "ファイルサイズのみ"_sj, 100, 10, 85, 10,
                 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
                {TControlClass::Button, 102, "　＋作成年月日"_sj, 195, 10, 85, 10, BS_AUTORADIOBUTTON},
                {TControlClass::Static, -1, "起動エディター"_sj, 20, 25, 60, 10, SS_LEFT},
                {TControlClass::Edit, 103, "", 95, 25, 175, 13, LineEdit},
                {TControlClass::Static, -1, "起動ページャー"_sj, 20, 40, 60, 10, SS_LEFT},
                {TControlClass::Edit, 104, "", 95, 40, 175, 13, LineEdit},
                {TControlClass::Static, -1, "ＴＡＢ幅"_sj, 20, 55, 55, 10, SS_LEFT},
                {TControlClass::Button, 105, "４桁"_sj, 95, 55, 32, 10,
                 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
                {TControlClass::Button, 106, "８桁"_sj, 140, 55, 32, 10, BS_AUTORADIOBUTTON},
                {TControlClass::Static, -1, "ページャー桁"_sj, 20, 70, 50, 10, SS_LEFT},
                {TControlClass::Edit, 107, "", 95, 70, 30, 12, LineEdit},
                {TControlClass::Static, -1, "使用フォント"_sj, 20, 85, 55, 10, SS_LEFT},
                {TControlClass::Edit, 108, "", 95, 85, 100, 12, LineEdit},
                {TControlClass::Button, IDOK, "OK", 210, 95, 30, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
                {TControlClass::Button, IDCANCEL, "Cancel", 250, 95, 30, 14, BS_PUSHBUTTON | WS_TABSTOP},
            }};
}

TDialogTemplate sort() {
    return {"SORT", 17, 43, 250, 57, PopupDialog,
            {
                {TControlClass::Button, 101, "N:名前"_sj, 4, 10, 40, 15,
                 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
                {TControlClass::Button, 102, "E:拡張子"_sj, 44, 10, 44, 15, BS_AUTORADIOBUTTON},
                {TControlClass::Button, 103, "S:サイズ"_sj, 88, 10, 44, 15, BS_AUTORADIOBUTTON},
                {TControlClass::Button, 104, "T:日付"_sj, 132, 10, 40, 15, BS_AUTORADIOBUTTON},
                {TControlClass::Button, 105, "X:なし"_sj, 172, 10, 32, 15, BS_AUTORADIOBUTTON},
                {TControlClass::Button, 106, "U:昇順"_sj, 9, 35, 40, 15,
                 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
                {TControlClass::Button, 107, "D:降順"_sj, 59, 35, 40, 15, BS_AUTORADIOBUTTON},
                {TControlClass::Button, IDOK, "O.K.", 208, 10, 40, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
                {TControlClass::Button, IDCANCEL, "Cancel", 208, 30, 40, 15, BS_PUSHBUTTON | WS_TABSTOP},
            }};
}

TDialogTemplate mask() {
    return {"ワイルドカードの変更"_sj, 61, 19, 196, 101, PopupDialog,
            {
                {TControlClass::Button, 101, "リードオンリー"_sj, 34, 5, 90, 15, BS_AUTOCHECKBOX | WS_TABSTOP},
                {TControlClass::Button, 102, "隠しファイル"_sj, 34, 25, 90, 15, BS_AUTOCHECKBOX | WS_TABSTOP},
                {TControlClass::Button, 103, "システムファイル"_sj, 34, 45, 90, 15, BS_AUTOCHECKBOX | WS_TABSTOP},
                {TControlClass::Button, 104, "アーカイブ"_sj, 34, 65, 90, 15, BS_AUTOCHECKBOX | WS_TABSTOP},
                {TControlClass::Edit, 105, "*.*", 8, 85, 180, 15, LineEdit},
                {TControlClass::Button, IDOK, "O.K.", 132, 45, 60, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
                {TControlClass::Button, IDCANCEL, "Cancel", 132, 65, 60, 15, BS_PUSHBUTTON | WS_TABSTOP},
            }};
}

}  // namespace

void RegisterOptionDialogTemplates() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterDialogTemplate("DIALOG_3", settings());
    RegisterDialogTemplate("DIALOG_4", sort());
    RegisterDialogTemplate("DIALOG_5", mask());
}
