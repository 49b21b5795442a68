// Whether a DOS path names a host symbolic link.
#include "platform/dos/dos_internal.h"

namespace dos {

using namespace detail;

bool isLink(const char* path) {
    Resolved r;
    if (resolve(path, Want::Existing, r) != Ok || r.parts.empty()) return false;
    return r.statted && S_ISLNK(r.st.st_mode);
}

}  // namespace dos
