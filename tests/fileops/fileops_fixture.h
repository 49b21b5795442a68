#pragma once
// File commands driven through the real program windows, headless, on
// temporary drives: a frame with one file window on a chosen directory,
// its entries marked as the user marks them, its commands invoked by keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "listing/file_window.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_handle.h"
#include "platform/owl/owl.h"
#include "platform/owl/testing/driver.h"
#include "resources/frame_resources.h"
#include "app/file_window_commands.h"
#include "support/temp_drives.h"

inline TApplication& FileOpsApp() {
    static TApplication* app = [] {
        TApplication* a = TApplication::Instance() ? TApplication::Instance() : new TApplication("RUKAN");
        RegisterFrameResources();
        MakeSharedDrawingResources();
        RegisterFileWindowCommands();
        return a;
    }();
    return *app;
}

// The line input of a destination or a new name: the text typed, then OK.
inline void answerLine(owltest::Script& s, const std::string& text) {
    s.Dialog([text](owltest::DialogDriver& d) {
        d.SetText(ID_INPUT, text.c_str());
        d.Click(IDOK);
    });
}

class FileOpsTest : public TempDrives {
protected:
    void SetUp() override {
        FileOpsApp();
        owltest::ReleaseAllKeys();
    }
    void TearDown() override {
        owltest::ReleaseAllKeys();
        if (frame) frame->ShutDownWindow();
        owltest::ProcessEvents();
    }

    // A frame whose file window lists the DOS directory `dir` ("D:\SRC").
    TFileWindow& Open(const char* dir) {
        if (frame) {
            frame->ShutDownWindow();
            owltest::ProcessEvents();
        }
        unsigned n = 0;
        EXPECT_EQ(dos::setdrive(static_cast<unsigned>(dir[0] & ~0x20) - 64, &n), 0);
        EXPECT_EQ(dos::chdir(dir), 0) << dir;
        frame = new TMainFrame("RUKAN");
        frame->Attr.W = 640;
        frame->Attr.H = 400;
        EXPECT_NE(FileOpsApp().MakeWindow(frame), nullptr);
        frame->Show(SW_SHOWNORMAL);
        owltest::ProcessEvents();
        window = dynamic_cast<TFileWindow*>(owltest::ActiveMdiChild(frame));
        EXPECT_NE(window, nullptr);
        window->Refresh(FALSE);
        owltest::ProcessEvents();
        return *window;
    }

    int IndexOf(const char* name) {
        for (std::int32_t i = 0; i < window->count; ++i)
            if (std::string(window->entries.at(i).name) == name) return i;
        ADD_FAILURE() << name << " is not listed";
        return -1;
    }
    // Marks entries as Space does, in the order given.
    void Mark(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const int i = IndexOf(n);
            if (i >= 0) window->entries.at(i).attr |= TFname::Marked;
        }
    }
    void PutCursorOn(const char* name) { window->cursor = IndexOf(name); }
    // A key of the file window, as the user presses it.
    void Press(int vk, bool shift = false, bool ctrl = false) {
        owltest::PressKey(window, vk, shift, ctrl);
        owltest::ProcessEvents();
    }

    // DOS view of an entry: attributes, or -1 when it does not exist.
    static int AttrOf(const char* dosPath) {
        unsigned a = 0;
        return dos::getfileattr(dosPath, &a) == dos::Ok ? static_cast<int>(a) : -1;
    }
    static bool TimeOf(const char* dosPath, std::uint16_t& date, std::uint16_t& time) {
        return dos::fileDateTime(dosPath, date, time);
    }
    // Another drive letter for the folder of an existing drive.
    void AliasDrive(char letter, char of) {
        std::string link = home() + "/dosdevices/" + static_cast<char>(letter | 0x20) + ":";
        std::filesystem::create_symlink(path(of), link);
        dos::reset();
    }

    TMainFrame* frame = nullptr;
    TFileWindow* window = nullptr;
};
