#pragma once
// A DOS file handle that closes itself: whatever way a function leaves, the
// handle it opened is closed once, without an _lclose on every way out.
#include <cstdint>
#include <utility>

#include "platform/dos/dos.h"

namespace dos {

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HFILE handle) : handle_(handle) {}
    FileHandle(FileHandle&& other) noexcept : handle_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }

    HFILE get() const { return handle_; }
    explicit operator bool() const { return handle_ != HFILE_ERROR; }
    // Hands the handle over to a call that closes it (commitFile).
    HFILE release() { return std::exchange(handle_, HFILE_ERROR); }
    // Closes the handle held, if any, and holds `handle` instead.
    void reset(HFILE handle = HFILE_ERROR) {
        if (handle_ != HFILE_ERROR) _lclose(handle_);
        handle_ = handle;
    }

private:
    HFILE handle_ = HFILE_ERROR;
};

// The date and time words of the file `path` names, read through a handle
// opened for it; false when it cannot be opened.
inline bool fileDateTime(const char* path, std::uint16_t& date, std::uint16_t& time) {
    const FileHandle file(_lopen(path, OF_READ));
    return file && getftime(file.get(), &date, &time) == Ok;
}

}  // namespace dos
