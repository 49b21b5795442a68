#pragma once
// Viewer windows on temporary drives, inside a plain MDI frame whose first
// file window has made the display font; viewers sized to a number of rows.
#include <gtest/gtest.h>

#include <string>

#include "listing/display_font.h"
#include "settings/settings.h"
#include "listing/file_window.h"
#include "platform/dos/dos.h"
#include "platform/memory/faults.h"
#include "platform/memory/global_memory.h"
#include "platform/owl/owl.h"
#include "platform/owl/testing/driver.h"
#include "resources/frame_resources.h"
#include "support/owl_fixture.h"
#include "support/window_fixtures.h"
#include "viewer/viewer_window.h"

class ViewerTest : public MdiFrameTest {
protected:
    void SetUp() override {
        memory::faults::clear();
        Settings.tabWidth = 4;
        Settings.pagerWidth = 80;
        MdiFrameTest::SetUp();
        if (HasFatalFailure()) return;
        // The probe, a file window, also makes the display font.
        if (extraH < 0) measureFrame();
    }
    void TearDown() override {
        memory::faults::clear();
        MdiFrameTest::TearDown();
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
};
