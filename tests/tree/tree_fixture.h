#pragma once
// The application object of the tree tests, on temporary drives with D: current.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "support/window_fixtures.h"

class TreeTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        unsigned n = 0;
        ASSERT_EQ(dos::setdrive(4, &n), 0);
    }
};
