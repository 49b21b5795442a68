// The running command: which directories it checked (paths.cpp) and the
// entry its last search returned.
#include "platform/dos/dos_internal.h"

namespace dos::detail {

namespace {

struct Command {
    int depth = 0;
    std::uint64_t number = 0;  // of the running command; counts on
    // The entry the last search returned: its directory, number and host
    // name (a table may be renumbered or replaced meanwhile), its status.
    // `claimed` while the resolution that follows the search runs: only
    // that one may use it, as any other call may have changed the entry.
    bool found = false, claimed = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::uint32_t index = 0;
    std::string name;
    struct stat own {};
};

Command& command() {
    static Command c;
    return c;
}

}  // namespace

std::uint64_t runningCommand() { return command().depth ? command().number : 0; }

void noteFound(const DirTable& t, std::uint32_t index, const struct stat& own) {
    Command& c = command();
    if (!c.depth) return;
    c.found = true;
    c.dev = t.dev;
    c.ino = t.ino;
    c.index = index;
    c.name.assign(t.hostName(index));
    c.own = own;
}

void claimFound() {
    Command& c = command();
    c.claimed = c.found;
    c.found = false;
}

bool foundStatus(const DirTable& t, std::uint32_t index, struct stat& own) {
    Command& c = command();
    if (!c.claimed || c.dev != t.dev || c.ino != t.ino || c.index != index || t.hostName(index) != c.name)
        return false;
    c.claimed = false;
    own = c.own;
    return true;
}

}  // namespace dos::detail

namespace dos {

CommandScope::CommandScope() {
    detail::Command& c = detail::command();
    if (c.depth++ == 0) ++c.number;
}

CommandScope::~CommandScope() {
    detail::Command& c = detail::command();
    if (--c.depth == 0) c.found = c.claimed = false;
}

}  // namespace dos
