#include "resources/file_dialogs.h"

#include "platform/owl/owl.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

namespace {

constexpr DWORD PopupDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

TDialogTemplate lineInput() {
    // The framework's plain input dialog with the program's own Cancel text.
    return {"", 20, 24, 180, 64, WS_POPUP | WS_CAPTION,
            {
                {TControlClass::Static, ID_PROMPT, "", 10, 8, 160, 10, SS_LEFT | WS_GROUP},
                {TControlClass::Edit, ID_INPUT, "", 10, 20, 160, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
                {TControlClass::Button, IDOK, "&OK", 47, 42, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
                {TControlClass::Button, IDCANCEL, "ｷｬﾝｾﾙ(&C)"_sj, 93, 42, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
            }};
}

TDialogTemplate history() {
    return {"History", 22, 49, 240, 117, PopupDialog,
            {
                {TControlClass::ListBox, 101, "", 5, 6, 180, 106,
                 LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
                // O.K. is not the default button: Enter in the list answers IDOK all the same.
                {TControlClass::Button, IDOK, "O.K.", 196, 60, 37, 14, BS_PUSHBUTTON | WS_TABSTOP},
                {TControlClass::Button, IDCANCEL, "Cancel", 196, 81, 37, 14, BS_PUSHBUTTON | WS_TABSTOP},
            }};
}

TDialogTemplate tree() {
    return {"TREE", 63, -59, 154, 117, PopupDialog,
            {
                {TControlClass::ListBox, 101, "", 6, 7, 100, 110,
                 LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
                {TControlClass::Button, IDOK, "OK", 112, 5, 40, 15, BS_DEFPUSHBUTTON},
                {TControlClass::Button, IDCANCEL, "Cancel", 112, 25, 40, 15, BS_PUSHBUTTON},
                {TControlClass::Button, 102, "Log Disk", 113, 45, 40, 15, BS_PUSHBUTTON},
                {TControlClass::Button, 103, "READ", 112, 65, 40, 15, BS_PUSHBUTTON},
                {TControlClass::Button, 104, "WRITE", 112, 85, 40, 15, BS_PUSHBUTTON},
            }};
}

TDialogTemplate fileExist(bool move) {
    const char* verb = move ? "移動" : "複写";
    auto text = [&](const char* before, const char* after) {
        return sjis::fromUtf8(std::string(before) + verb + after);
    };
    return {"File Exist", 40, 40, 180, 98, PopupDialog,
            {
                {TControlClass::Static, -1, "ファイルは既に存在します。"_sj, 36, 5, 110, 10, SS_LEFT},
                {TControlClass::Static, -1, text("", "しますか？"), 60, 20, 60, 10, SS_LEFT},
                {TControlClass::Button, 101, text("U:タイムスタンプが新しいとき", "する"), 11, 33, 160, 15,
                 BS_DEFPUSHBUTTON | WS_TABSTOP},
                {TControlClass::Button, 102, text("O:上書きで", ""), 11, 48, 160, 15, BS_PUSHBUTTON | WS_TABSTOP},
                {TControlClass::Button, 103, text("C:名前を変更して", ""), 11, 63, 160, 15,
                 BS_PUSHBUTTON | WS_TABSTOP},
                {TControlClass::Button, 104, text("N:", "しない"), 11, 78, 160, 15, BS_PUSHBUTTON | WS_TABSTOP},
            }};
}

// An archive window's question: the copy's or move's without a new name,
// placed elsewhere, the skip button in the renamer's row.
TDialogTemplate archiveExist(bool move) {
    TDialogTemplate t = fileExist(move);
    t.x = 45;
    t.y = 21;
    std::vector<TDialogItem> items;
    for (TDialogItem item : t.items) {
        if (item.id == 103) continue;
        if (item.id == 104) item.y = 63;
        items.push_back(item);
    }
    t.items = items;
    return t;
}

TDialogTemplate attributes() {
    return {"ファイル属性の変更"_sj, 40, 40, 182, 83, PopupDialog,
            {
                {TControlClass::Button, 101, "リードオンリー"_sj, 14, 0, 90, 15, BS_AUTOCHECKBOX | WS_TABSTOP},
                {TControlClass::Button, 102, "隠しファイル"_sj, 14, 20, 90, 15, BS_AUTOCHECKBOX | WS_TABSTOP},
                {TControlClass::Button, 103, "システムファイル"_sj, 14, 40, 90, 15, BS_AUTOCHECKBOX | WS_TABSTOP},
                {TControlClass::Button, 104, "アーカイブ"_sj, 14, 60, 90, 15, BS_AUTOCHECKBOX | WS_TABSTOP},
                {TControlClass::Button, IDOK, "O.K.", 112, 35, 60, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
                {TControlClass::Button, IDCANCEL, "Cancel", 112, 60, 60, 15, BS_PUSHBUTTON | WS_TABSTOP},
            }};
}

TDialogTemplate timestamp() {
    TDialogTemplate t{"タイムスタンプの変更"_sj, 40, 40, 196, 63, PopupDialog, {}};
    struct Field {
        int id, x, width;
        const char* label;
    };
    const Field fields[] = {{101, 12, 20, "年"}, {102, 48, 12, "月"}, {103, 76, 12, "日"},
                            {104, 104, 12, "時"}, {105, 132, 12, "分"}, {106, 160, 12, "秒"}};
    for (const Field& f : fields) {
        t.items.push_back({TControlClass::Edit, f.id, "", f.x, 15, f.width, 15, WS_BORDER | WS_TABSTOP});
        t.items.push_back({TControlClass::Static, -1, sjis::fromUtf8(f.label), f.x + f.width + 4, 20, 12, 10, SS_LEFT});
    }
    t.items.push_back({TControlClass::Button, IDOK, "O.K.", 44, 40, 48, 15, BS_DEFPUSHBUTTON | WS_TABSTOP});
    t.items.push_back({TControlClass::Button, IDCANCEL, "Cancel", 112, 40, 48, 14, BS_PUSHBUTTON | WS_TABSTOP});
    return t;
}

}  // namespace

void RegisterFileDialogTemplates() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterDialogTemplate(TResId(32514), lineInput());
    RegisterDialogTemplate("DIALOG_1", tree());
    RegisterDialogTemplate("DIALOG_6", fileExist(false));
    RegisterDialogTemplate("DIALOG_7", attributes());
    RegisterDialogTemplate("DIALOG_8", timestamp());
    RegisterDialogTemplate("DIALOG_9", fileExist(true));
    RegisterDialogTemplate("DIALOG_10", history());
    RegisterDialogTemplate("DIALOG_11", archiveExist(false));
    RegisterDialogTemplate("DIALOG_12", archiveExist(true));
}
