#pragma once
// The listing of a window: owned TFname entries indexed from 0, with the
// sort code chosen for it. The owner keeps the number of valid entries;
// slots past it may hold entries of an earlier listing.
#include <cstdint>
#include <memory>
#include <vector>

#include "listing/fname.h"
#include "listing/fname_order.h"

class TFnameArray {
public:
    static constexpr std::int32_t InitialRoom = 51;
    static constexpr std::int32_t GrowBy = 50;

    TFnameArray();

    TFname& at(std::int32_t i);
    const TFname& at(std::int32_t i) const;
    // Stores entry at index i, replacing what was there; grows the array
    // when i lies past its end. A negative index is refused (false).
    bool setAt(const TFname& entry, std::int32_t i);
    // Number of slots the array has room for.
    std::int32_t capacity() const { return capacity_; }

    std::uint16_t sortCode() const { return sortCode_; }
    void setSortCode(std::uint16_t code) { sortCode_ = code; }
    // Takes the comparator of the stored code; a code that is not one of the
    // eight orders leaves the comparator as it was.
    void selectComparator();

    // Sorts the entries left ... right inclusive with the selected comparator.
    void sort(std::int32_t left, std::int32_t right);
    void swap(std::int32_t i, std::int32_t j);
    // The selected comparator applied to the entries at i and j.
    std::int32_t compare(std::int32_t i, std::int32_t j) const;

private:
    void insertionSort(std::int32_t left, std::int32_t right);

    // Blocks of 51, then 50 entries: growing never moves an entry, and a
    // large listing costs no more than its entries.
    std::vector<std::unique_ptr<TFname[]>> blocks_;
    std::int32_t capacity_ = 0;
    std::uint16_t sortCode_ = SortNone;
    FnameComparator comparator_ = compareNameUp;
};
