#pragma once
// One application object per test program; windows made through it. Shared
// by every test that drives real windows.
#include <gtest/gtest.h>

#include "platform/owl/owl.h"
#include "platform/owl/testing/driver.h"

inline TApplication& TestApp() {
    static TApplication* app = new TApplication("TEST");
    return *app;
}

// A shown top-level window of the given client size with nothing left to paint.
template <class W>
W* ShowWindowObject(W* w, int width = 320, int height = 200) {
    TestApp();
    w->Attr.W = width;
    w->Attr.H = height;
    if (!TestApp().MakeWindow(w)) return nullptr;
    w->Show(SW_SHOWNORMAL);
    owltest::ProcessEvents();
    owltest::Grab(w);
    return w;
}
