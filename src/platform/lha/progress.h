#pragma once
// The progress procedure of LHASETPROGRESS, as the commands call it.
#include <cstdint>
#include <string>

namespace lha {

// How much of a member goes between two calls.
constexpr std::uint64_t ProgressStep = 1 << 18;

// Calls the procedure for `member` with done of total bytes; true when it
// asks to stop. Without a procedure, false.
bool progressStops(const std::string& member, std::uint64_t done, std::uint64_t total);

// Calls progressStops as a member's bytes pass: at the start, once per
// ProgressStep and at the end.
class ProgressMeter {
public:
    ProgressMeter(std::string member, std::uint64_t total) : member_(std::move(member)), total_(total) {}
    // At the member's start (done 0) and then as `n` more bytes are done.
    bool stops(std::uint64_t n = 0);

private:
    std::string member_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
    std::uint64_t next_ = 0;
};

}  // namespace lha
