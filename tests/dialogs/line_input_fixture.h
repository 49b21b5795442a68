#pragma once
// The application object of the dialogs' test program, on temporary drives.
#include <gtest/gtest.h>

#include "support/window_fixtures.h"

using LineInputTest = WindowTest;
