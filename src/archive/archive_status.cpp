// The status line of an archive window: the member under the cursor as the
// archive stores it.
#include "archive/archive_window.h"
#include "listing/entry_status.h"
#include "platform/text/sjis.h"

std::string TArchiveWindow::StatusText(std::int32_t index) {
    const TArchiveMember* m = MemberNamed(entries.at(index).name);
    if (!m) return {};
    return sjis::toUtf8(m->storedPath) + "  " + GroupDigits(static_cast<unsigned long long>(m->entry.size)) + "  "
           + m->method;
}
