#include "fileops/make_dir.h"

#include <string>

#include "dialogs/line_input_dialog.h"
#include "listing/file_window.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

void MakeDirCommand(TFileWindow& window) {
    static const std::string prompt = "ディレクトリを指定してください"_sj;
    static const std::string invalid = "ディレクトリ名が不正です"_sj;
    char name[14] = "";
    while (RunLineInput(&window, "Make Dir", prompt.c_str(), name, 13, 3) == IDOK) {
        if (dos::mkdir(name) == dos::Ok) break;
        MessageBox(window.HWindow, invalid.c_str(), "Make Dir Error", MB_OK);
    }
    window.Refresh(FALSE);
}
