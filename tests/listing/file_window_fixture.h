#pragma once
// File windows on temporary drives, inside a plain MDI frame, sized to a
// chosen number of rows and visible columns.
#include <gtest/gtest.h>

#include <string>

#include "listing/display_font.h"
#include "listing/file_window.h"
#include "platform/dos/dos.h"
#include "platform/owl/owl.h"
#include "platform/owl/testing/driver.h"
#include "resources/frame_resources.h"
#include "support/owl_fixture.h"
#include "support/window_fixtures.h"

class FileWindowTest : public MdiFrameTest {
protected:
    // Makes dosPath current and opens a window on it whose client area holds
    // `rows` lines and `columns` whole columns plus `extra` pixels.
    template <class W = TFileWindow>
    W* open(const char* dosPath, int rows = 20, int columns = 3, int extra = 0) {
        EXPECT_EQ(dos::chdir(dosPath), 0) << dosPath;
        if (dosPath[1] == ':') {
            unsigned n;
            dos::setdrive(static_cast<unsigned>((dosPath[0] & ~0x20) - 'A' + 1), &n);
        }
        if (extraW < 0) measureFrame();
        auto* w = new W(frame, "ZT");
        w->Attr.X = 0;
        w->Attr.Y = 0;
        w->Attr.W = columns * 24 * charWidth + extra + extraW;
        w->Attr.H = rows * lineHeight + extraH;
        EXPECT_NE(TestApp().MakeWindow(w), nullptr);
        owltest::ProcessEvents();
        EXPECT_EQ(w->rows, rows);
        return w;
    }

    // Paints what is pending and takes the client area.
    static owltest::Image grab(TFileWindow* w) { return owltest::Grab(w); }

    // The index of the entry called name, -1 when it is not listed.
    static int indexOf(TFileWindow* w, const char* name) {
        for (int i = 0; i < w->count; ++i)
            if (std::string(w->entries.at(i).name) == name) return i;
        return -1;
    }

    // The cell of an index in client pixels, for the current scroll position.
    static RECT cellOf(TFileWindow* w, int i) {
        const int c = (i - w->FirstColumn() * w->rows) / w->rows;
        const int x = c * w->colWidth * charWidth, y = (i % w->rows) * lineHeight;
        return RECT{x, y, x + w->colWidth * charWidth, y + lineHeight};
    }

    static void key(TFileWindow* w, int vk, bool shift = false, bool ctrl = false) {
        owltest::PressKey(w, vk, shift, ctrl);
        owltest::ProcessEvents();
    }
};
