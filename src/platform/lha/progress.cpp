#include "platform/lha/progress.h"

#include "platform/lha/lha.h"

namespace {

LHAPROGRESSPROC g_progress = nullptr;

}  // namespace

void LHASETPROGRESS(LHAPROGRESSPROC proc) { g_progress = proc; }

namespace lha {

bool progressStops(const std::string& member, std::uint64_t done, std::uint64_t total) {
    if (!g_progress) return false;
    const int percent = total == 0 || done >= total ? 100 : static_cast<int>(done * 100 / total);
    return g_progress(member.c_str(), percent) != 0;
}

bool ProgressMeter::stops(std::uint64_t n) {
    done_ += n;
    // The member's end is always told, so that a caption reaches 100%.
    if (done_ < next_ && (n == 0 || done_ < total_)) return false;
    next_ = done_ + ProgressStep;
    return progressStops(member_, done_, total_);
}

}  // namespace lha
