#pragma once
// TArchiveWindow: a file window that lists the members of one LZH archive.
// Painting, columns, scrolling, marks, sorting and the mouse are the file
// window's; the listing comes from the archiver, viewing extracts a member
// into the work directory, Copy and Move extract the selection into a
// directory (Move then deletes what arrived whole), Delete deletes members,
// and the commands that make no sense for an archive do nothing.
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

    // ---- virtual operations ----
    void Rescan() override;
    void ViewFile(const char* name) override;
    void CopyTo(const char* path) override;
    void MoveTo(const char* path) override;
    void PackTo(const char*) override {}
    // A member's stored path, size and method (archive_status.cpp).
    std::string StatusText(std::int32_t index) override;

    // The stored path and method of a listed member, null for none.
    const TArchiveMember* MemberNamed(const char* name) const;

    // ---- responses ----
    void WMKeyDown(TMessage& msg);
    void WMMDIActivate(TMessage& msg);
    void DeleteMembers(TMessage& msg);
    void Ignore(TMessage&) {}

protected:
    void DispatchKey(int vk, bool shift, bool ctrl, bool& redraw) override;

private:
    enum class Transfer { Copy, Move };
    void Extract(const char* destination, Transfer how);
    void EnterMember();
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
