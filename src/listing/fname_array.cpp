#include "listing/fname_array.h"

#include <utility>

TFnameArray::TFnameArray() {
    blocks_.emplace_back(new TFname[InitialRoom]());
    capacity_ = InitialRoom;
}

TFname& TFnameArray::at(std::int32_t i) {
    if (i < InitialRoom) return blocks_[0][i];
    const std::int32_t k = i - InitialRoom;
    return blocks_[1 + k / GrowBy][k % GrowBy];
}

const TFname& TFnameArray::at(std::int32_t i) const {
    return const_cast<TFnameArray*>(this)->at(i);
}

bool TFnameArray::setAt(const TFname& entry, std::int32_t i) {
    if (i < 0) return false;
    while (i >= capacity_) {
        blocks_.emplace_back(new TFname[GrowBy]());
        capacity_ += GrowBy;
    }
    at(i) = entry;
    return true;
}

void TFnameArray::selectComparator() {
    if (FnameComparator c = comparatorFor(sortCode_)) comparator_ = c;
}

void TFnameArray::swap(std::int32_t i, std::int32_t j) { std::swap(at(i), at(j)); }

std::int32_t TFnameArray::compare(std::int32_t i, std::int32_t j) const {
    return comparator_(at(i), at(j));
}

void TFnameArray::insertionSort(std::int32_t left, std::int32_t right) {
    for (std::int32_t i = left + 1; i <= right; ++i) {
        for (std::int32_t j = i; j > left && compare(j, j - 1) < 0; --j) swap(j, j - 1);
    }
}

// A quicksort on the middle element, in place by swap. Entries equal to the
// pivot are gathered in the middle (three-way partition), so a listing whose
// keys all tie (same size, same checkout date) takes one pass per level
// instead of the quadratic worst case; the smaller side recurses and the
// larger one loops, so the stack stays logarithmic.
void TFnameArray::sort(std::int32_t left, std::int32_t right) {
    constexpr std::int32_t SmallRange = 12;
    while (left < right) {
        if (right - left < SmallRange) {
            insertionSort(left, right);
            return;
        }
        const TFname pivot = at(left + (right - left) / 2);
        std::int32_t lt = left, i = left, gt = right;
        while (i <= gt) {
            const std::int32_t c = comparator_(at(i), pivot);
            if (c < 0) {
                if (lt != i) swap(lt, i);
                ++lt;
                ++i;
            } else if (c > 0) {
                swap(i, gt);
                --gt;
            } else {
                ++i;
            }
        }
        // left..lt-1 before the pivot, lt..gt tie with it, gt+1..right after.
        if (lt - left < right - gt) {
            sort(left, lt - 1);
            left = gt + 1;
        } else {
            sort(gt + 1, right);
            right = lt - 1;
        }
    }
}
