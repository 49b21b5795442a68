#pragma once
// The program's calls of the archiver: one command line, its whole report,
// and the failures of a command gathered for one message at its end.
#include <string>
#include <vector>

#include "platform/owl/owl.h"

// Runs the command; true when the archiver did all of its work. The report
// (the listing, or what was done and what failed) arrives whole. With a
// window, its caption shows the member being done and how far, and Escape
// stops the command (the archive stays as it was, no member is left half
// written).
bool RunArchiver(const std::string& command, std::string* report = nullptr, TWindow* progress = nullptr);

// True when the last command run with a progress window was stopped by Escape.
bool ArchiverStopped();

// The names a report says were extracted or deleted whole.
std::vector<std::string> NamesDone(const std::string& report);

// The failures of one command, shown together once it has ended: the user
// learns which files were not done, and why, in one message.
class TArchiverFailures {
public:
    // subject: the file, member or archive concerned; report: what the
    // archiver said (its lines about work done are left out).
    void Add(const std::string& subject, const std::string& report);
    bool Empty() const { return lines_.empty(); }
    // One message box owned by the window, with the command's caption.
    void Show(HWND owner, const char* caption) const;

private:
    std::vector<std::string> lines_;
};
