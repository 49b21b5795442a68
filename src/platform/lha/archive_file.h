#pragma once
// Archive files through the DOS layer: reading with a cache, and writing a
// new archive beside the old one that replaces it only once complete.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/file_handle.h"
#include "platform/lha/header.h"

namespace lha {

// A file opened for reading through a DOS path (so that the DOS layer's
// rules and fault injection apply).
class DosFileInput : public ByteInput {
public:
    // Null when the file cannot be opened; `error` gets the DOS error.
    static std::unique_ptr<DosFileInput> open(const std::string& dosPath, int& error);

    std::uint64_t size() const override { return size_; }
    std::size_t read(std::uint64_t offset, void* buffer, std::size_t n) override;
    bool failed() const { return failed_; }  // a read failed (not merely the end)

private:
    DosFileInput() = default;
    dos::FileHandle handle_;
    std::uint64_t size_ = 0;
    std::uint64_t filePos_ = 0;
    std::vector<std::uint8_t> cache_;
    std::uint64_t cacheAt_ = 0;
    std::size_t cacheLen_ = 0;
    bool failed_ = false;
};

// A host file read directly (an entry below a directory being packed that
// has no DOS path of 80 characters or less).
class HostFileInput : public ByteInput {
public:
    static std::unique_ptr<HostFileInput> open(const std::string& hostPath);
    ~HostFileInput() override;
    std::uint64_t size() const override { return size_; }
    std::size_t read(std::uint64_t offset, void* buffer, std::size_t n) override;

private:
    HostFileInput() = default;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// A new archive written as a pending file of the DOS layer. commit() puts it
// in the archive's place; without commit nothing of it stays and the archive
// stays as it was.
class ArchiveOutput {
public:
    // `archiveDosPath` names the archive (which may not exist yet).
    bool create(const std::string& archiveDosPath);

    std::uint64_t position() const { return pos_; }
    bool write(const void* data, std::size_t n);
    // Overwrites bytes already written at `offset` (a header whose sizes
    // became known later).
    bool patch(std::uint64_t offset, const void* data, std::size_t n);
    // Moves the write position back to `offset`, dropping what follows.
    bool rewind(std::uint64_t offset);
    bool commit();
    bool ok() const { return ok_; }
    int error() const { return error_; }

private:
    bool flush();
    dos::FileHandle handle_;  // closed without a commit, nothing of it stays
    std::vector<std::uint8_t> buf_;
    std::uint64_t bufAt_ = 0;  // file offset of buf_[0]
    std::uint64_t pos_ = 0;
    std::uint64_t written_ = 0;  // length of the file on disk
    bool ok_ = true;
    int error_ = 0;
};

}  // namespace lha
