#include "platform/lha/bit_stream.h"

namespace lha {

BitReader::BitReader(Source source) : source_(std::move(source)), chunk_(65536) {}

void BitReader::refill() {
    while (count_ <= 56) {
        if (pos_ == end_) {
            if (!eof_) {
                end_ = source_(chunk_.data(), chunk_.size());
                pos_ = 0;
                if (end_ == 0) eof_ = true;
            }
            if (eof_) {
                // Zero bits past the end; counted so that a damaged stream stops.
                ++padding_;
                count_ += 8;
                continue;
            }
        }
        bits_ |= static_cast<std::uint64_t>(chunk_[pos_++]) << (56 - count_);
        count_ += 8;
    }
}

}  // namespace lha
