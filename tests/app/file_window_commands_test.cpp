#include "app/file_window_commands.h"

#include <gtest/gtest.h>

#include "listing/file_commands.h"

namespace {

// A key and a menu number reach the first entry that matches them: an entry
// hidden behind an earlier one of the same key, or a key whose menu number
// leads to another command, would never run as its line says.
TEST(FileWindowCommands, EveryEntryIsFoundByItsKeysAndItsMenuNumber) {
    RegisterFileWindowCommands();
    for (const char* windowClass : {"ZTWIN", "LHAFILE"}) {
        const TFileWindowCommands& table = FileCommandsOf(windowClass);
        ASSERT_FALSE(table.commands.empty()) << windowClass;
        for (const TFileCommand& c : table.commands) {
            SCOPED_TRACE(std::string(windowClass) + ": " + c.what);
            for (int key = c.firstKey; key <= c.lastKey; ++key)
                EXPECT_EQ(table.ForKey(key, c.mods == TKeyMods::Shift, c.mods == TKeyMods::Ctrl), &c) << key;
            if (c.menuId) {
                ASSERT_NE(table.ForMenu(c.menuId), nullptr);
                EXPECT_EQ(table.ForMenu(c.menuId)->run, c.run);
            }
        }
    }
}

}  // namespace
