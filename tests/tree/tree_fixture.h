#pragma once
// The application object of the tree tests, on temporary drives with D: current.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/owl/owl.h"
#include "platform/owl/testing.h"
#include "support/temp_drives.h"

inline TApplication& TreeApp() {
    static TApplication* app = TApplication::Instance() ? TApplication::Instance() : new TApplication("TEST");
    return *app;
}

class TreeTest : public TempDrives {
protected:
    void SetUp() override {
        TreeApp();
        owltest::ReleaseAllKeys();
        unsigned n = 0;
        ASSERT_EQ(dos::setdrive(4, &n), 0);
    }
};
