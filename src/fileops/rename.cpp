#include "fileops/rename.h"

#include <cstring>
#include <string>

#include "dialogs/line_input_dialog.h"
#include "listing/file_window.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

void RenameCommand(TFileWindow& window) {
    static const std::string prompt = "変更する名前を入力してください"_sj;
    window.ResetSelection();
    char name[14];
    while (window.NextSelected(name)) {
        char newName[14];
        std::strcpy(newName, name);
        // A refused name (taken, invalid) brings the prompt back with the text typed.
        while (RunLineInput(&window, "Rename", prompt.c_str(), newName, 13, 5) == IDOK &&
               dos::rename(name, newName) != dos::Ok) {
        }
    }
    window.Refresh(FALSE);
}
