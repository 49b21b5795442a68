#pragma once
// Viewer windows on temporary drives, inside a plain MDI frame whose first
// file window has made the display font; viewers sized to a number of rows.
#include <gtest/gtest.h>

#include <string>

#include "app/display_font.h"
#include "app/settings.h"
#include "listing/file_window.h"
#include "platform/dos/dos.h"
#include "platform/memory/global_memory.h"
#include "platform/owl/owl.h"
#include "platform/owl/testing.h"
#include "resources/frame_resources.h"
#include "support/owl_fixture.h"
#include "support/temp_drives.h"
#include "viewer/viewer_window.h"

class ViewerTest : public TempDrives {
protected:
    void SetUp() override {
        TestApp();
        static bool shared = false;
        if (!shared) {
            RegisterFrameResources();
            MakeSharedDrawingResources();
            shared = true;
        }
        owltest::ReleaseAllKeys();
        memory::faults::clear();
        Settings.tabWidth = 4;
        Settings.pagerWidth = 80;
        frame = new TMDIFrame("T", "NONE");
        frame->Attr.W = 1200;
        frame->Attr.H = 900;
        ASSERT_TRUE(TestApp().MakeWindow(frame));
        frame->Show(SW_SHOWNORMAL);
        owltest::ProcessEvents();
        if (extraH < 0) measureFrame();
    }
    void TearDown() override {
        owltest::ReleaseAllKeys();
        memory::faults::clear();
        if (frame) frame->ShutDownWindow();
        owltest::ProcessEvents();
    }

    static HGLOBAL block() { return GlobalAlloc(GMEM_MOVEABLE, TViewerWindow::BlockSize); }

    // A viewer of a DOS path whose client area holds `rows` lines.
    template <class W = TViewerWindow, class... More>
    W* open(const char* dosPath, int rows, More... more) {
        auto* w = new W(frame, dosPath, block(), more...);
        w->Attr.X = 0;
        w->Attr.Y = 0;
        w->Attr.W = 100 * charWidth + extraW;
        w->Attr.H = rows * lineHeight + extraH;
        EXPECT_NE(TestApp().MakeWindow(w), nullptr);
        owltest::ProcessEvents();
        return w;
    }

    static void key(TViewerWindow* w, int vk, bool shift = false, bool ctrl = false) {
        owltest::PressKey(w, vk, shift, ctrl);
        owltest::ProcessEvents();
    }

    // The line at the top of the view, as FormatLine expands it.
    static std::string topText(TViewerWindow* w) {
        char line[256];
        w->text = static_cast<char*>(GlobalLock(w->textBlock));
        w->FormatLine(w->topPos, line, sizeof line);
        GlobalUnlock(w->textBlock);
        w->text = nullptr;
        return line;
    }

    TMDIFrame* frame = nullptr;

private:
    // The difference between a child's outer size and its client area; the
    // probe, a file window, also makes the display font.
    void measureFrame() {
        auto* probe = new TFileWindow(frame, "ZT");
        probe->Attr.W = 600;
        probe->Attr.H = 400;
        TestApp().MakeWindow(probe);
        owltest::ProcessEvents();
        RECT rc;
        GetClientRect(probe, &rc);
        extraW = 600 - rc.right;
        extraH = 400 - rc.bottom;
        probe->ShutDownWindow();
        owltest::ProcessEvents();
    }
    static inline int extraW = -1, extraH = -1;
};
