// Enter, Shift+Enter, E, V, R and X on the entry under a file window's
// cursor: which of Run, the association, the editor and the viewer each one
// reaches, with fake programs on PATH standing for the editor and the others.
#include "listing/file_window_fixture.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "settings/settings.h"
#include "platform/profile/profile.h"
#include "support/recording_programs.h"
#include "viewer/viewer_window.h"

namespace {

std::string canonical(const std::string& p) {
    char buf[PATH_MAX];
    return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

class OpenFileEntryTest : public FileWindowTest {
protected:
    std::vector<TViewerWindow*> viewers() {
        std::vector<TViewerWindow*> found;
        for (HWND w : owltest::MdiChildren(frame))
            if (auto* v = dynamic_cast<TViewerWindow*>(w)) found.push_back(v);
        return found;
    }
};

TEST_F(OpenFileEntryTest, KeysReachRunAssociationEditorOrViewer) {
    for (const char* f : {"w/a.exe", "w/readme", "w/readme.txt", "w/notes.txt", "w/archive.lzh"}) makeFile('D', f, "x");
    makeDir('D', "w/sub");
    WritePrivateProfileString("Extensions", "txt", "rec ^.txt", "WIN.INI");
    RecordingPrograms fake(home(), {"rec", "edit"});
    TFileWindow* w = open("D:\\W");
    const std::string dir = canonical(path('D', "w"));

    struct Case {
        std::vector<const char*> marked;  // else the entry under the cursor
        const char* entry;
        int vk;
        bool shift;
        const char* viewerSetting;
        const char* runLine;               // the Run dialog opens with it
        std::vector<std::string> viewers;  // captions of the viewers opened
        const char* program;               // the program started, with
        std::vector<std::string> args;     // its arguments
    };
    const Case cases[] = {
        {{}, "A.EXE", VK_RETURN, false, "", "A.EXE", {}, nullptr, {}},
        {{}, "A.EXE", VK_RETURN, true, "", "A.EXE", {}, nullptr, {}},
        {{}, "README", 'R', false, "", "README", {}, nullptr, {}},
        {{}, "NOTES.TXT", 'X', false, "", "NOTES.TXT", {}, nullptr, {}},
        {{}, "README", VK_RETURN, false, "", nullptr, {"D:\\W\\README"}, nullptr, {}},
        {{}, "README.TXT", VK_RETURN, true, "", nullptr, {}, "rec", {dir + "/readme.txt"}},
        {{}, "README", VK_RETURN, true, "", nullptr, {}, "edit", {dir + "/readme"}},
        {{}, "ARCHIVE.LZH", VK_RETURN, true, "", nullptr, {}, "edit", {dir + "/archive.lzh"}},
        {{}, "SUB", 'E', false, "", nullptr, {}, "edit", {dir + "/sub"}},
        {{}, "README.TXT", 'E', false, "", nullptr, {}, "edit", {dir + "/readme.txt"}},
        {{"README.TXT", "NOTES.TXT"}, "A.EXE", 'V', false, "", nullptr, {"D:\\W\\NOTES.TXT", "D:\\W\\README.TXT"},
         nullptr, {}},
        {{}, "SUB", 'V', false, "", nullptr, {}, nullptr, {}},  // a directory is not viewed
        {{}, "NOTES.TXT", 'V', false, "rec", nullptr, {}, "rec", {dir + "/notes.txt"}},
        {{}, "NOTES.TXT", VK_RETURN, false, "rec", nullptr, {}, "rec", {dir + "/notes.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " key " + std::to_string(c.vk) + (c.shift ? " with Shift" : ""));
        std::strcpy(Settings.editor, "edit");
        std::strcpy(Settings.viewer, c.viewerSetting);
        for (std::int32_t i = 0; i < w->count; ++i) w->entries.at(i).attr &= ~TFname::Marked;
        for (const char* m : c.marked) w->entries.at(indexOf(w, m)).attr |= TFname::Marked;
        w->cursor = indexOf(w, c.entry);
        ASSERT_GE(w->cursor, 0);

        owltest::Script script;
        std::string shown = "(no dialog)";
        if (c.runLine)
            script.Dialog([&shown](owltest::DialogDriver& d) {
                shown = d.Text(ID_INPUT);
                d.Click(IDCANCEL);
            });
        key(w, c.vk, c.shift);
        if (c.runLine) {
            EXPECT_EQ(shown, c.runLine);
        }
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(script.Pending(), 0u);

        std::vector<std::string> captions;
        for (TViewerWindow* v : viewers()) {
            captions.push_back(v->GetCaption());
            v->ShutDownWindow();
        }
        owltest::ProcessEvents();
        std::sort(captions.begin(), captions.end());
        EXPECT_EQ(captions, c.viewers);

        if (c.program) {
            RecordingPrograms::Call call;
            ASSERT_TRUE(fake.next(call));
            EXPECT_EQ(call.program, c.program);
            std::vector<std::string> args;
            for (const std::string& a : call.args) args.push_back(canonical(a));
            EXPECT_EQ(args, c.args);
            EXPECT_EQ(call.directory, dir);
        }
    }
    EXPECT_TRUE(fake.none());  // nothing else was started
}

}  // namespace
