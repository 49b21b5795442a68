#include "listing/dir_walker.h"

#include <cstring>

#include "listing/path_helpers.h"
#include "platform/dos/search.h"
#include "platform/text/sjis.h"

namespace {

bool isDotEntry(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

}  // namespace

TDirWalker::TDirWalker(std::uint16_t modeFlags) : modeFlags(modeFlags), mask("*.*") {}

bool TDirWalker::Setup(const char* startPath, const char* pattern, std::uint16_t attributeMask,
                       std::uint16_t modeFlags) {
    const std::size_t len = std::strlen(startPath);
    setupRefused_ = len >= sizeof path;
    if (setupRefused_) {
        path[0] = '\0';
    } else {
        std::memcpy(path, startPath, len + 1);
    }
    mask.SetPattern(pattern);
    this->attributeMask = attributeMask;
    this->modeFlags = modeFlags;
    return !setupRefused_;
}

bool TDirWalker::Join(char* output, const char* directory, const char* name,
                      std::size_t outputSize) {
    const bool bare = directory[0] == '\0' || name[0] == '\0' || EndsWithChar(directory, ':')
                      || EndsWithChar(directory, '\\');
    const std::size_t ld = std::strlen(directory), ln = std::strlen(name);
    const std::size_t total = ld + (bare ? 0 : 1) + ln;
    if (total + 1 > outputSize) return false;
    // Name first, then directory: safe when output is either input.
    std::memmove(output + total - ln, name, ln + 1);
    std::memmove(output, directory, ld);
    if (!bare) output[ld] = '\\';
    return true;
}

void TDirWalker::StripLast(char* path) {
    const std::size_t pos = sjis::findLast(path, '\\');
    if (pos != std::string_view::npos && pos >= 1) {
        path[pos] = '\0';
    } else if (path[0] != '\0') {
        path[sjis::charLength(path, 0)] = '\0';
    }
}

void TDirWalker::NoteLeft(const char* directory, const char* name) {
    std::string left = directory;
    if (!left.empty() && *name && !EndsWithChar(directory, ':') && !EndsWithChar(directory, '\\')) left += '\\';
    left += name;
    if (leftCount > 0 && left == lastLeft) return;
    if (leftCount++ == 0) firstLeft = left;
    lastLeft = std::move(left);
}

const char* TDirWalker::FullPath() {
    if (!Join(work, path, entry.name)) work[0] = '\0';
    return work;
}

bool TDirWalker::startFitsName() const {
    return std::strlen(path) < sizeof entry.name;
}

std::int16_t TDirWalker::walkInto(Hook hook, bool start) {
    const bool link = (!followLinks || trackLinks) && dos::isLink(path);
    if (link && !followLinks) return 0;
    // The start directory is the caller's to vet.
    if (!start && !MayEnter()) return 0;
    const bool outer = belowLink;
    belowLink = outer || link;
    const std::int16_t r = WalkDirectory(hook);
    belowLink = outer;
    return r;
}

std::int16_t TDirWalker::WalkDirectory(Hook hook) {
    if (setupRefused_) return 1;
    // Without recursion a pattern that is one name (a marked file picked by
    // its own name) is asked of DOS by that name: searching "*.*" would read
    // the whole directory once for every marked file. DOS finds the same one
    // entry the matcher below picks.
    const bool named = !(modeFlags & (PreOrder | PostOrder)) && mask.IsPlainName();
    // A directory whose search path would not fit holds nothing that can be
    // named, as one DOS cannot search.
    if (!Join(work, path, named ? mask.pattern().c_str() : "*.*")) {
        NoteLeft(path, "");
        return 0;
    }
    // A search left early (a hook stopped the walk) ends with this level.
    dos::Search search;
    if (const int e = search.first(work, attributeMask)) {
        // An empty root has no entries at all; any other failure is a
        // directory whose contents stay unseen.
        if (e != dos::NoMoreFiles && e != dos::FileNotFound) NoteLeft(path, "");
        return 0;
    }
    do {
        const dos::find_t& record = search.record();
        entry = record;
        const char* name = record.name;
        const bool picked = (record.attrib & attributeMask) != 0 && mask.Matches(name);
        // An entry whose path would not fit is passed over: a hook is never
        // shown a cut path, which could name another file. Every user goes
        // on after a stopped walk without looking at the result, so stopping
        // here would only leave the rest undone (a tree scan would end at the
        // first deep folder).
        char joined[PathSize];
        const bool fits = Join(joined, path, name);

        const bool recursed = (record.attrib & dos::Directory) && (modeFlags & (PreOrder | PostOrder));
        if (!fits && (picked || recursed) && !isDotEntry(name)) NoteLeft(path, name);
        if (recursed) {
            if (isDotEntry(name) || !fits) continue;
            // Going back up restores the path exactly as it was, whatever its
            // form ("", "C:\", ...), where cutting its last component would not.
            const std::size_t parentLength = std::strlen(path);
            if (modeFlags & PreOrder) {
                phase = 2;
                if (picked && (this->*hook)() != GoOn) return 1;
                std::memcpy(path, joined, sizeof path);
                if (walkInto(hook) != 0) return 1;
                if ((modeFlags & PostOrder) && picked) {
                    entry.attrib |= dos::Directory;
                    phase = 1;
                    if ((this->*hook)() != GoOn) return 1;
                }
                path[parentLength] = '\0';
            } else {
                phase = 1;
                std::memcpy(path, joined, sizeof path);
                if (walkInto(hook) != 0) return 1;
                path[parentLength] = '\0';
                // The whole record, not only the name: the hook then sees the
                // directory as it was found.
                entry = record;
                if (picked && (this->*hook)() != GoOn) return 1;
            }
        } else if (picked && fits) {
            if ((this->*hook)() != GoOn) return 1;
        }
    } while (search.next() == dos::Ok);
    return 0;
}

std::int16_t TDirWalker::Run(Hook hook) {
    if (setupRefused_) return 1;
    const dos::CommandScope command;
    const bool recursive = (modeFlags & (PreOrder | PostOrder)) != 0;
    if (recursive && !startFitsName()) return 1;
    char start[PathSize];
    std::memcpy(start, path, sizeof start);

    if (modeFlags & PreOrder) {
        phase = 2;
        std::memcpy(entry.name, start, std::strlen(start) + 1);
        entry.attrib = dos::Directory;
        path[0] = '\0';
        const std::int16_t r = (this->*hook)();
        if (r != GoOn) return r;
        std::memcpy(path, start, sizeof path);
    }
    const std::int16_t r = walkInto(hook, true);
    if (r != 0 || !(modeFlags & PostOrder)) return r;
    phase = 1;
    std::memcpy(entry.name, start, std::strlen(start) + 1);
    path[0] = '\0';
    entry.attrib = dos::Directory;
    return (this->*hook)();
}
