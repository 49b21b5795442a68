#include "fileops/delete.h"

#include <cstdio>
#include <string>

#include "fileops/file_command.h"
#include "platform/dos/dos.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

namespace {

const std::string& Title() {
    static const std::string t = "File Delete";
    return t;
}

const char* KindText(unsigned attr) {
    static const std::string system = "システムファイル"_sj, hidden = "隠しファイル"_sj,
                             readOnly = "リードオンリーファイル"_sj;
    if (attr & dos::System) return system.c_str();
    if (attr & dos::Hidden) return hidden.c_str();
    return readOnly.c_str();
}

}  // namespace

void DeleteCommand(TFileWindow& window) {
    static const std::string askAll = "ファイルを削除してもよろしいですか"_sj;
    static const std::string askDirectory = "ディレクトリです。削除しますか"_sj;
    TCommandWalker deleter(window, 0);
    // A delete never goes through a link: removing a link removes the link.
    deleter.followLinks = false;
    if (AskOkCancel(window.HWindow, askAll.c_str(), Title().c_str()) == IDOK) {
        window.ResetSelection();
        deleter.ResetAnswers(1);
        const dos::CommandScope command;
        char name[14];
        while (window.NextSelected(name)) {
            unsigned attr = 0;
            // An entry that vanished meanwhile is passed over.
            if (dos::getfileattr(name, &attr) != dos::Ok) {
                deleter.NoteLeft("", name);
                continue;
            }
            if (attr & dos::Directory) {
                deleter.ResetAnswers(1);
                deleter.ShowEntryNow(name);
                if (AskOkCancel(window.HWindow, askDirectory.c_str(), Title().c_str()) != IDOK) continue;
                deleter.Setup(name, "*.*", dos::AllEntries, TDirWalker::PostOrder);
            } else {
                deleter.Setup("", name, dos::AllFiles, 0);
            }
            deleter.Run(TDirWalker::HookOf(&TCommandWalker::DeleteEntry));
        }
    }
    window.Refresh(FALSE);
    ReportLeft(deleter, Title().c_str());
}

std::int16_t TCommandWalker::DeleteEntry() {
    if (KeyDown(VK_ESCAPE)) return Stopped;
    const std::string p = FullPath();
    if (p.empty()) {
        NoteLeft(path, entry.name);
        return GoOn;
    }
    // A file's attributes are those its search found; a directory's are
    // read again, as the walker's byte means nothing in the calls after a
    // directory's contents. An entry that cannot be read is left alone.
    unsigned attr = entry.attrib;
    if ((attr & dos::Directory) && dos::getfileattr(p.c_str(), &attr) != dos::Ok) {
        NoteLeft(p.c_str(), "");
        return GoOn;
    }
    // Attributes already as they must be for DOS to remove the entry are
    // not set again.
    if (attr & dos::Directory) {
        if (attr != dos::Directory) dos::setfileattr(p.c_str(), dos::Directory);
        ShowEntry(p.c_str());
        // One that stays holds what was kept or noted already.
        dos::rmdir(p.c_str());
        return GoOn;
    }
    ShowEntry(p.c_str());
    if (attr & (dos::ReadOnly | dos::Hidden | dos::System)) {
        static const std::string question = "%sです。削除しますか"_sj;
        char text[80];
        std::snprintf(text, sizeof text, question.c_str(), KindText(attr));
        if (confirm == 1) {
            ShowEntryNow(p.c_str());  // the question names only the kind: the caption names the file
            if (AskOkCancel(WindowOf(*this).HWindow, text, Title().c_str()) != IDOK) return GoOn;
        }
        if (KeyDown(VK_SHIFT)) confirm = 0;
    }
    if (attr != dos::Archive) dos::setfileattr(p.c_str(), dos::Archive);
    if (dos::unlink(p.c_str()) != dos::Ok) NoteLeft(p.c_str(), "");
    return GoOn;
}
