#pragma once
// The recursive directory walker through which every traversal of the file
// system goes. It asks DOS for all entries of a directory ("*.*") and picks
// with its own TWildMask and the attribute mask; a hook, a member operation
// of the walker's class or of a subclass, is called for each entry picked.
#include <cstdint>
#include <string>
#include <type_traits>

#include "listing/wild_mask.h"
#include "platform/dos/dos.h"

class TDirWalker {
public:
    enum ModeFlags : std::uint16_t {
        PostOrder = 1,  // directories after their contents
        PreOrder = 2,   // directories before their contents
    };
    // path and work hold dos::MaxPath bytes with their NUL: a walk's paths
    // are one character shorter than DOS allows.
    static constexpr int PathSize = dos::MaxPath;

    // A hook returns GoOn to go on, Stopped when the user stopped (Escape, a
    // question cancelled), Failed when an operation failed; any result but
    // GoOn ends the walk.
    static constexpr std::int16_t GoOn = 0;
    static constexpr std::int16_t Stopped = -1;
    static constexpr std::int16_t Failed = 1;
    using Hook = std::int16_t (TDirWalker::*)();
    template <class Walker>
    static Hook HookOf(std::int16_t (Walker::*hook)()) {
        static_assert(std::is_base_of<TDirWalker, Walker>::value, "a hook of a walker class");
        return static_cast<Hook>(hook);
    }

    explicit TDirWalker(std::uint16_t modeFlags);
    virtual ~TDirWalker() = default;
    TDirWalker(const TDirWalker&) = delete;
    TDirWalker& operator=(const TDirWalker&) = delete;

    // A start path longer than 79 characters is refused (false); every later
    // Run then reports failure without calling the hook.
    bool Setup(const char* startPath, const char* pattern, std::uint16_t attributeMask,
               std::uint16_t modeFlags);

    // Returns 1 when a hook or a nested walk stopped, 0 when the directory
    // was read to its end. An entry whose joined path would exceed 79
    // characters is passed over, and a directory that cannot be searched
    // counts as empty; both are noted as left (NoteLeft).
    virtual std::int16_t WalkDirectory(Hook hook);
    // Returns the first nonzero result of a hook call for the start
    // directory itself, 1 when the walk below it was stopped, else 0.
    // With PreOrder or PostOrder the start path is handed to the hook as the
    // entry's 13-byte name, so a longer one is refused: 1, no hook called.
    virtual std::int16_t Run(Hook hook);

    // path joined with the entry's name, in work; valid until the next Join
    // into work. "" when the two would not fit.
    const char* FullPath();

    // directory "\" name, or both with nothing between when the directory is
    // empty or ends in ":" or "\" or the name is empty. A result longer than
    // outputSize - 1 characters is refused: false, output unchanged.
    [[nodiscard]] static bool Join(char* output, const char* directory, const char* name,
                                   std::size_t outputSize = PathSize);
    // Cuts the last component: the last "\" at or after the second character
    // ends the text; without one the text ends after its first character.
    static void StripLast(char* path);

    // Entries a walk (or its hooks) had to leave as they were: how many, and
    // the path of the first, so that a command can say so when it ends.
    void NoteLeft(const char* directory, const char* name);
    std::int32_t leftCount = 0;
    std::string firstLeft;
    std::string lastLeft;  // noted once, however many steps meet it

    char path[PathSize] = {};
    char work[PathSize] = {};
    std::uint16_t attributeMask = 0;
    std::uint16_t modeFlags = 0;
    std::uint16_t phase = 0;  // for a directory: 2 before its contents, 1 after
    TWildMask mask;
    dos::find_t entry = {};
    // A linked directory is walked into like any other unless this is
    // cleared: a delete clears it, so that it removes the link and never
    // what the link points to. The hooks are called for the link all the same.
    bool followLinks = true;
    // Set by a move: belowLink then tells the hooks when the walk is inside
    // a linked directory (a linked start included). What is there belongs to
    // the link's target, which a move copies but never removes.
    bool trackLinks = false;
    bool belowLink = false;

protected:
    // Asked before the walk goes down into the directory that path names
    // (not the start directory); false passes over its contents. The hooks
    // are called for the directory all the same.
    virtual bool MayEnter() { return true; }

private:
    // The start-directory calls hand the start path to the hook as the
    // entry's name; it must fit the 13-byte name field.
    bool startFitsName() const;
    // WalkDirectory one level down (path already names the directory), or
    // of the start directory.
    std::int16_t walkInto(Hook hook, bool start = false);

    bool setupRefused_ = false;
};
