#pragma once
// Fixtures of the tests that drive real windows on temporary drives; header
// only, as the support library sits below the layers whose windows they make.
//
//   WindowTest     the test program's application made, no key held
//   MdiFrameTest   also the frame's shared resources and a plain, shown MDI
//                  frame of 1200 x 900 (closed again at the end), and the
//                  size a child adds to its client area around it
#include <gtest/gtest.h>

#include "listing/file_window.h"
#include "platform/owl/owl.h"
#include "platform/owl/testing/driver.h"
#include "resources/frame_resources.h"
#include "app/file_window_commands.h"
#include "support/owl_fixture.h"
#include "support/temp_drives.h"

class WindowTest : public TempDrives {
protected:
    void SetUp() override {
        TestApp();
        owltest::ReleaseAllKeys();
    }
};

class MdiFrameTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        static bool shared = false;
        if (!shared) {
            RegisterFrameResources();
            MakeSharedDrawingResources();
            RegisterFileWindowCommands();
            shared = true;
        }
        frame = new TMDIFrame("T", "NONE");
        frame->Attr.W = 1200;
        frame->Attr.H = 900;
        ASSERT_TRUE(TestApp().MakeWindow(frame));
        frame->Show(SW_SHOWNORMAL);
        owltest::ProcessEvents();
    }
    void TearDown() override {
        owltest::ReleaseAllKeys();
        if (frame) frame->ShutDownWindow();
        owltest::ProcessEvents();
    }

    // The difference between a child's outer size and its client area,
    // measured once per program on a probe file window on the current
    // directory, which also makes the display font.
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

    TMDIFrame* frame = nullptr;
    static inline int extraW = -1, extraH = -1;
};
