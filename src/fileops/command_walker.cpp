/*
 * Resets a command's answers and sets its destination directory.
 */
#include "fileops/command_walker.h"

#include <cstring>

void TCommandWalker::ResetAnswers(std::int16_t confirmValue) {
    choice = 0;
    confirm = confirmValue;
}

bool TCommandWalker::SetDestination(const char* directory) {
    const std::size_t len = std::strlen(directory);
    // A name of exactly sizeof destination bytes is refused too, since its NUL would not fit.
    if (len >= sizeof destination) {
        destination[0] = '\0';
        return false;
    }
    std::memcpy(destination, directory, len + 1);
    return true;
}
