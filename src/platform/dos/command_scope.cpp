// The running command: which directories it checked (paths.cpp) and the
// entry its last call learnt.
#include "platform/dos/dos_internal.h"

namespace dos::detail {

namespace {

struct Command {
    int depth = 0;
    std::uint64_t number = 0;  // of the running command; counts on
    // The entry the last call learnt: its directory, number and host name
    // (a table may be renumbered or replaced meanwhile), its status and
    // attributes.
    // `claimed` by the call that comes next: only that one may use it, as
    // any later call may have changed the entry.
    bool found = false, claimed = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::uint32_t index = 0;
    std::string name;
    struct stat own {};
    int attributes = -1;
};

Command& command() {
    static Command c;
    return c;
}

}  // namespace

std::uint64_t runningCommand() { return command().depth ? command().number : 0; }

void noteFound(const DirTable& t, std::uint32_t index, const struct stat& own, int attributes) {
    Command& c = command();
    if (!c.depth) return;
    c.found = true;
    c.dev = t.dev;
    c.ino = t.ino;
    c.index = index;
    c.name.assign(t.hostName(index));
    c.own = own;
    c.attributes = attributes;
}

void claimFound() {
    Command& c = command();
    c.claimed = c.found;
    c.found = false;
}

void releaseFound() { command().claimed = false; }

bool foundStatus(const DirTable& t, std::uint32_t index, struct stat& own, int* attributes) {
    Command& c = command();
    if (!c.claimed || c.dev != t.dev || c.ino != t.ino || c.index != index || t.hostName(index) != c.name)
        return false;
    c.claimed = false;
    own = c.own;
    if (attributes) *attributes = c.attributes;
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
