#include "listing/file_commands.h"

#include <map>
#include <string>
#include <utility>

namespace {

std::map<std::string, TFileWindowCommands>& registry() {
    static std::map<std::string, TFileWindowCommands> classes;
    return classes;
}

}  // namespace

bool TFileCommand::Matches(int vk, bool shift, bool ctrl) const {
    if (firstKey == 0 || vk < firstKey || vk > lastKey) return false;
    switch (mods) {
    case TKeyMods::Any: return true;
    case TKeyMods::Ctrl: return ctrl;
    case TKeyMods::Shift: return shift;
    case TKeyMods::NoShift: return !shift;
    }
    return false;
}

const TFileCommand* TFileWindowCommands::ForKey(int vk, bool shift, bool ctrl) const {
    for (const TFileCommand& c : commands)
        if (c.Matches(vk, shift, ctrl)) return &c;
    return nullptr;
}

const TFileCommand* TFileWindowCommands::ForMenu(UINT id) const {
    for (const TFileCommand& c : commands)
        if (c.menuId != 0 && c.menuId == id) return &c;
    return nullptr;
}

void RegisterFileCommands(const char* windowClass, TFileWindowCommands commands) {
    registry()[windowClass] = std::move(commands);
}

const TFileWindowCommands& FileCommandsOf(const char* windowClass) {
    static const TFileWindowCommands none;
    auto it = registry().find(windowClass);
    return it == registry().end() ? none : it->second;
}
