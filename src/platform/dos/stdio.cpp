// stdio over DOS paths: an ordinary FILE* whose text mode writes CR LF and
// reads CR LF back as LF, as the DOS runtime does.
#include "platform/dos/dos_internal.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace dos::detail {

namespace {

// Each stream's state, handed to fopencookie as its cookie and freed by streamClose; `raw` holds
// at most 4096 bytes of one text-mode read before CR LF pairs are turned into LF.
struct Stream {
    int fd;
    bool text;
    bool pendingCR = false;  // a CR ended the last raw chunk
    char raw[4096];
};

// Any failure of readHandle reaches stdio as EIO, since stdio sees only the return value and
// errno.
ssize_t readRaw(Stream* s, char* buf, std::size_t size) {
    long long n = readHandle(s->fd, buf, size);
    if (n < 0) {
        errno = EIO;
        return -1;
    }
    return static_cast<ssize_t>(n);
}

ssize_t streamRead(void* cookie, char* buf, std::size_t size) {
    auto* s = static_cast<Stream*>(cookie);
    if (!s->text) return readRaw(s, buf, size);
    if (size == 0) return 0;
    for (;;) {
        std::size_t out = 0;
        // With one byte of room and a CR held, only the next byte is read: LF gives LF; any other
        // byte gives the CR and is put back by seeking one byte back, so the next read sees it
        // again; end of file gives the lone CR.
        if (s->pendingCR && size < 2) {
            // Not enough room to put back a lone CR with what follows it.
            char c;
            ssize_t n = readRaw(s, &c, 1);
            if (n < 0) return -1;
            s->pendingCR = false;
            if (n == 0 || c != '\n') {
                buf[0] = '\r';
                if (n == 1) ::lseek(s->fd, -1, SEEK_CUR);
            } else {
                buf[0] = '\n';
            }
            return 1;
        }
        // One byte of `buf` is kept for a held CR, so output never passes `size`: with size 10 and
        // a CR held, 9 bytes are read, and at most 1 + 9 come out.
        std::size_t want = size - (s->pendingCR ? 1 : 0);
        if (want > sizeof s->raw) want = sizeof s->raw;
        ssize_t n = readRaw(s, s->raw, want);
        if (n < 0) return -1;
        if (n == 0) {
            if (s->pendingCR) {
                s->pendingCR = false;
                buf[0] = '\r';
                return 1;
            }
            return 0;
        }
        std::size_t i = 0;
        if (s->pendingCR) {
            s->pendingCR = false;
            if (s->raw[0] == '\n') {
                buf[out++] = '\n';
                i = 1;
            } else {
                buf[out++] = '\r';
            }
        }
        // "a\r\nb" gives "a\nb"; a CR before anything but LF is kept; a CR ending the chunk waits
        // for the next read to see what follows it.
        for (; i < static_cast<std::size_t>(n); ++i) {
            char c = s->raw[i];
            if (c == '\r') {
                if (i + 1 == static_cast<std::size_t>(n)) {
                    s->pendingCR = true;
                    break;
                }
                if (s->raw[i + 1] == '\n') continue;  // the LF comes next
            }
            buf[out++] = c;
        }
        // A chunk holding only a CR yields nothing yet, and returning 0 would tell stdio the file
        // had ended, so reading goes on.
        if (out > 0) return static_cast<ssize_t>(out);
    }
}

ssize_t writeAll(Stream* s, const char* buf, std::size_t size) {
    long long n = writeHandle(s->fd, buf, size);
    if (n < 0) {
        // DiskFull becomes ENOSPC, so callers can tell a full disk from other write failures.
        errno = lastError() == DiskFull ? ENOSPC : EIO;
        return -1;
    }
    return static_cast<ssize_t>(n);
}

ssize_t streamWrite(void* cookie, const char* buf, std::size_t size) {
    auto* s = static_cast<Stream*>(cookie);
    if (!s->text) {
        ssize_t n = writeAll(s, buf, size);
        // For a cookie write, 0 is how an error is reported.
        return n < 0 ? 0 : n;
    }
    char out[8192];
    std::size_t used = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // An LF takes two bytes, so the buffer is written out once fewer than two are free: at
        // 8191 of 8192 used it is flushed first.
        if (used + 2 > sizeof out) {
            if (writeAll(s, out, used) < 0) return 0;
            used = 0;
        }
        if (buf[i] == '\n') out[used++] = '\r';
        out[used++] = buf[i];
    }
    if (used && writeAll(s, out, used) < 0) return 0;
    // The count is of the caller's bytes, not of the CRs added to them.
    return static_cast<ssize_t>(size);
}

// Positions are the file's own byte offsets, in text mode too.
int streamSeek(void* cookie, off64_t* offset, int whence) {
    auto* s = static_cast<Stream*>(cookie);
    off_t r = ::lseek(s->fd, static_cast<off_t>(*offset), whence);
    if (r < 0) return -1;
    // A held CR belongs to the old position and is dropped.
    s->pendingCR = false;
    *offset = r;
    return 0;
}

int streamClose(void* cookie) {
    auto* s = static_cast<Stream*>(cookie);
    // The Stream is freed whether or not the handle closed.
    int e = closeHandle(s->fd);
    delete s;
    return e ? -1 : 0;
}

}  // namespace

}  // namespace dos::detail

namespace dos {

using namespace detail;

namespace {

// The descriptors of the pending streams, for fcommit.
std::unordered_map<std::FILE*, int>& pendingStreams() {
    static std::unordered_map<std::FILE*, int> s;
    return s;
}

std::FILE* openStream(int fd, bool text, const char* cookieMode) {
    auto* s = new Stream;
    s->fd = fd;
    s->text = text;
    cookie_io_functions_t io{streamRead, streamWrite, streamSeek, streamClose};
    std::FILE* f = ::fopencookie(s, cookieMode, io);
    // On failure the descriptor is closed here too, so the caller never keeps one without a FILE.
    if (!f) {
        closeHandle(fd);
        delete s;
        setError(TooManyOpenFiles);
    }
    return f;
}

}  // namespace

std::FILE* fopenPending(const char* path, const char* mode) {
    // Only plain write modes are taken: no reading, no '+'.
    if (!mode || mode[0] != 'w' || std::strchr(mode, '+')) {
        setError(AccessDenied);
        return nullptr;
    }
    int fd = createPending(path, 0, false, false);
    if (fd < 0) return nullptr;
    std::FILE* f = openStream(fd, std::strchr(mode, 'b') == nullptr, "w");
    if (f) pendingStreams()[f] = fd;
    return f;
}

int fcommit(std::FILE* file) {
    auto it = pendingStreams().find(file);
    if (it == pendingStreams().end()) return setError(InvalidHandle);
    const int fd = it->second;
    // The entry goes first, so a second fcommit on the same FILE gets InvalidHandle.
    pendingStreams().erase(it);
    const bool whole = std::fflush(file) == 0 && !std::ferror(file);
    const int writeError = whole ? Ok : (lastError() ? lastError() : WriteFault);
    // The mark is set only when every write reached the handle, and before fclose closes it.
    if (whole) markCommit(fd);
    // Cleared so that an error left after fclose comes from the close itself.
    setError(Ok);
    const bool closed = std::fclose(file) == 0;
    if (!whole) return setError(writeError);
    if (closed) return Ok;
    return lastError() ? lastError() : setError(WriteFault);
}

std::FILE* fopen(const char* path, const char* mode) {
    if (!mode || !*mode) {
        setError(AccessDenied);
        return nullptr;
    }
    char kind = mode[0];
    bool plus = std::strchr(mode, '+') != nullptr;
    bool text = std::strchr(mode, 'b') == nullptr;
    int fd;
    const char* cookieMode;
    switch (kind) {
    case 'r':
        fd = openExisting(path, plus ? O_RDWR : O_RDONLY);
        cookieMode = plus ? "r+" : "r";
        break;
    case 'w':
        fd = createFile(path, 0, plus ? O_RDWR : O_WRONLY);
        // The cookie mode only says which ways stdio may move data; creating and emptying the file
        // happen in createFile.
        cookieMode = plus ? "r+" : "w";
        break;
    case 'a': {
        Resolved r;
        bool exists = resolve(path, Want::Existing, r) == Ok;
        int flags = (plus ? O_RDWR : O_WRONLY) | O_APPEND;
        // Appending comes from O_APPEND on the descriptor, not from the cookie mode.
        fd = exists ? openExisting(path, flags) : createFile(path, 0, flags);
        cookieMode = plus ? "r+" : "w";
        break;
    }
    default:
        setError(AccessDenied);
        return nullptr;
    }
    if (fd < 0) return nullptr;
    return openStream(fd, text, cookieMode);
}

}  // namespace dos
