#pragma once
// TArchiveWindow: a file window that lists the members of one LZH archive.
// Painting, columns, scrolling, marks, sorting and the mouse are the file
// window's; the listing comes from the archiver, viewing extracts a member
// into the work directory, Copy and Move extract the selection into a
// directory (Move then deletes what arrived whole), Delete deletes members,
// and the commands that make no sense for an archive are not in its
// command table. The operations below are what that table calls.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/archive_listing.h"
#include "listing/file_window.h"

class TArchiveWindow : public TFileWindow {
public:
    // archivePath: the archive's full DOS path, also the caption. A window
    // given ownedDirectory owns that directory of the work directory, made
    // for it to hold its archive (an extracted member): it is removed with
    // its contents when the window closes.
    TArchiveWindow(TWindowsObject* parent, const char* archivePath, const std::string& ownedDirectory = "");
    ~TArchiveWindow() override;

    DECLARE_RESPONSE_TABLE(TArchiveWindow);
    const char* GetClassName() override { return "LHAFILE"; }
    void GetWindowClass(WNDCLASS& wc) override;

    // ---- state ----
    std::string tempDir;          // the archiver's work and extraction directory ("TEMP")
    std::uint16_t existAnswer = 0;  // 101, 102 or 104: the last TArchiveExistDialog answer

    // ---- the listing's virtual operations ----
    void Rescan() override;
    // A member's stored path, size and method (archive_status.cpp).
    std::string StatusText(std::int32_t index) override;

    // The stored path and method of a listed member, null for none.
    const TArchiveMember* MemberNamed(const char* name) const;

    // ---- operations of the commands ----
    // Views an extracted copy of a member.
    void ViewMember(const char* name);
    // Enter: the member under the cursor viewed, opened or, for an
    // archive, listed in a window of its own.
    void EnterMember();
    // Copy and Move: the selection extracted into a directory (Move then
    // deletes what arrived whole).
    enum class Transfer { Copy, Move };
    void Extract(const char* destination, Transfer how);
    // Delete: the selected members, after a question.
    void DeleteMembers();

    // ---- responses ----
    void WMKeyDown(TMessage& msg);
    void WMMDIActivate(TMessage& msg);

private:
    // Extracts a member into a directory; the copy's DOS path, or "" after
    // a failure the user has been told of (an empty directory is one that
    // could not be made).
    std::string ExtractInto(const std::string& directory, const char* name, const char* caption);
    // ExtractInto this window's own directory under the work directory,
    // made on first use.
    std::string ExtractCopy(const char* name, const char* caption);

    std::vector<TArchiveMember> members;
    std::unordered_map<std::string, std::size_t> memberIndex;
    std::string ownedDirectory;   // the directory holding this window's archive, removed on close
    std::string copiesDirectory;  // copies handed to the editor or an association, removed on close
};

// Opens an archive window beside the window `from`, on the archive at the
// DOS path.
void OpenArchiveWindow(TWindow& from, const char* archivePath, const std::string& ownedDirectory = "");
