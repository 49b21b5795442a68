#pragma once
// The application object of the dialogs' test program, on temporary drives.
#include <gtest/gtest.h>

#include "platform/owl/owl.h"
#include "platform/owl/testing.h"
#include "support/temp_drives.h"

inline TApplication& LineInputApp() {
    static TApplication* app = TApplication::Instance() ? TApplication::Instance() : new TApplication("TEST");
    return *app;
}

class LineInputTest : public TempDrives {
protected:
    void SetUp() override {
        LineInputApp();
        owltest::ReleaseAllKeys();
    }
};
