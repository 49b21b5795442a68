// What tests set to make DOS calls fail (faults.h). Nothing in the program
// calls these, so the program's link leaves this file out; the calls check
// the faults in faults.cpp.
#include "platform/dos/dos_internal.h"

namespace dos {

namespace faults {

void failPath(const std::string& dosPathSuffix, unsigned ops, int error) {
    detail::faultState().rules.push_back({dosPathSuffix, ops, error});
}

void failWritesAfter(long long bytes) { detail::faultState().writesLeft = bytes < 0 ? -1 : bytes; }

void onWritesAfter(long long bytes, std::function<void()> action) {
    detail::faultState().actionAfter = bytes;
    detail::faultState().action = std::move(action);
}

void refuseExtendedAttributes(bool refuse) {
    detail::faultState().refuseXattrs = refuse;
    // The file systems the fault stood for hold them again.
    if (!refuse) detail::forgetMissingXattrs();
}

void clear() {
    detail::faultState().rules.clear();
    detail::faultState().writesLeft = -1;
    detail::faultState().actionAfter = -1;
    detail::faultState().action = nullptr;
    refuseExtendedAttributes(false);
}

}  // namespace faults

}  // namespace dos
