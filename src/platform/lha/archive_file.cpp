#include "platform/lha/archive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/dos/dos.h"

namespace lha {
namespace {

constexpr std::size_t CacheSize = 1 << 16;
constexpr std::size_t WriteBuffer = 1 << 18;

}  // namespace

std::unique_ptr<DosFileInput> DosFileInput::open(const std::string& dosPath, int& error) {
    int h = dos::_lopen(dosPath.c_str(), dos::OF_READ);
    if (h == dos::HFILE_ERROR) {
        error = dos::lastError();
        return nullptr;
    }
    std::unique_ptr<DosFileInput> in(new DosFileInput);
    in->handle_.reset(h);
    long end = dos::_llseek(h, 0, SEEK_END);
    if (end < 0 || dos::_llseek(h, 0, SEEK_SET) != 0) {
        error = dos::lastError();
        return nullptr;
    }
    in->size_ = static_cast<std::uint64_t>(end);
    in->cache_.resize(CacheSize);
    error = 0;
    return in;
}

std::size_t DosFileInput::read(std::uint64_t offset, void* buffer, std::size_t n) {
    auto out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < n && offset < size_) {
        if (offset >= cacheAt_ && offset < cacheAt_ + cacheLen_) {
            std::size_t k = std::min<std::uint64_t>(n - done, cacheAt_ + cacheLen_ - offset);
            std::memcpy(out + done, cache_.data() + (offset - cacheAt_), k);
            done += k;
            offset += k;
            continue;
        }
        if (filePos_ != offset) {
            if (dos::_llseek(handle_.get(), static_cast<long>(offset), SEEK_SET) != static_cast<long>(offset)) {
                failed_ = true;
                break;
            }
            filePos_ = offset;
        }
        // Large reads go straight to the caller; small ones fill the cache.
        if (n - done >= CacheSize) {
            unsigned got = dos::_lread(handle_.get(), out + done, static_cast<unsigned>(n - done));
            if (got == static_cast<unsigned>(-1) || got == 0) {
                failed_ = got != 0;
                break;
            }
            filePos_ += got;
            done += got;
            offset += got;
            continue;
        }
        unsigned got = dos::_lread(handle_.get(), cache_.data(), static_cast<unsigned>(CacheSize));
        if (got == static_cast<unsigned>(-1) || got == 0) {
            failed_ = got != 0;
            break;
        }
        cacheAt_ = offset;
        cacheLen_ = got;
        filePos_ += got;
    }
    return done;
}

std::unique_ptr<HostFileInput> HostFileInput::open(const std::string& hostPath) {
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (fd < 0) return nullptr;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<HostFileInput> in(new HostFileInput);
    in->fd_ = fd;
    in->size_ = static_cast<std::uint64_t>(st.st_size);
    return in;
}

HostFileInput::~HostFileInput() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t HostFileInput::read(std::uint64_t offset, void* buffer, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t k = ::pread(fd_, static_cast<char*>(buffer) + done, n - done, static_cast<off_t>(offset + done));
        if (k <= 0) break;
        done += static_cast<std::size_t>(k);
    }
    return done;
}

bool ArchiveOutput::create(const std::string& archiveDosPath) {
    // A pending file: it takes the archive's name only when committed, and
    // nothing of it stays when the command fails or the process dies.
    handle_.reset(dos::_lcreatPending(archiveDosPath.c_str(), 0));
    if (!handle_) {
        error_ = dos::lastError();
        return ok_ = false;
    }
    buf_.reserve(WriteBuffer);
    return true;
}

bool ArchiveOutput::flush() {
    if (!ok_ || buf_.empty()) return ok_;
    if (dos::_llseek(handle_.get(), static_cast<long>(bufAt_), SEEK_SET) != static_cast<long>(bufAt_)) {
        error_ = dos::lastError();
        return ok_ = false;
    }
    unsigned n = dos::_lwrite(handle_.get(), buf_.data(), static_cast<unsigned>(buf_.size()));
    if (n != buf_.size()) {
        error_ = dos::lastError() ? dos::lastError() : dos::DiskFull;
        return ok_ = false;
    }
    written_ = std::max<std::uint64_t>(written_, bufAt_ + buf_.size());
    bufAt_ += buf_.size();
    buf_.clear();
    return true;
}

bool ArchiveOutput::write(const void* data, std::size_t n) {
    auto p = static_cast<const std::uint8_t*>(data);
    while (ok_ && n > 0) {
        std::size_t k = std::min(n, WriteBuffer - buf_.size());
        buf_.insert(buf_.end(), p, p + k);
        p += k;
        n -= k;
        pos_ += k;
        if (buf_.size() == WriteBuffer) flush();
    }
    return ok_;
}

bool ArchiveOutput::patch(std::uint64_t offset, const void* data, std::size_t n) {
    if (!ok_) return false;
    auto p = static_cast<const std::uint8_t*>(data);
    if (offset >= bufAt_) {
        std::memcpy(buf_.data() + (offset - bufAt_), p, n);
        return true;
    }
    if (!flush()) return false;
    if (dos::_llseek(handle_.get(), static_cast<long>(offset), SEEK_SET) != static_cast<long>(offset) ||
        dos::_lwrite(handle_.get(), p, static_cast<unsigned>(n)) != n) {
        error_ = dos::lastError() ? dos::lastError() : dos::WriteFault;
        return ok_ = false;
    }
    return true;
}

bool ArchiveOutput::rewind(std::uint64_t offset) {
    if (!ok_) return false;
    if (offset >= bufAt_) {
        buf_.resize(offset - bufAt_);
    } else {
        buf_.clear();
        bufAt_ = offset;
    }
    pos_ = offset;
    return true;
}

bool ArchiveOutput::commit() {
    if (!flush()) return false;
    // A member that was packed and then stored left bytes past the end; a
    // write of nothing there ends the file.
    if (written_ > pos_ && (dos::_llseek(handle_.get(), static_cast<long>(pos_), SEEK_SET) != static_cast<long>(pos_) ||
                            dos::_lwrite(handle_.get(), "", 0) != 0)) {
        error_ = dos::WriteFault;
        return ok_ = false;
    }
    const bool synced = ::fsync(handle_.get()) == 0;
    const dos::HFILE handle = handle_.release();
    const int committed = synced ? dos::commitFile(handle) : dos::_lclose(handle);
    if (!synced || committed != 0) {
        error_ = synced ? dos::lastError() : dos::WriteFault;
        return ok_ = false;
    }
    return true;
}

}  // namespace lha
