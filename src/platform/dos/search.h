#pragma once
// A find-first/find-next search that ends when it goes out of scope. One
// left before its last entry (a walk stopped half way, a name found) gives
// its directory back at once instead of holding it until the layer recycles
// the search.
#include "platform/dos/dos.h"

namespace dos {

class Search {
public:
    Search() = default;
    Search(Search&& other) noexcept : record_(other.record_) { other.record_.reserved[0] = '\0'; }
    Search& operator=(Search&& other) noexcept {
        if (this != &other) {
            findclose(&record_);
            record_ = other.record_;
            other.record_.reserved[0] = '\0';
        }
        return *this;
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;
    ~Search() { findclose(&record_); }

    // findfirst, ending the search this held before.
    int first(const char* pattern, unsigned attrmask) {
        findclose(&record_);
        return findfirst(pattern, attrmask, &record_);
    }
    int next() { return findnext(&record_); }
    // The entry found last.
    const find_t& record() const { return record_; }

private:
    find_t record_ = {};
};

}  // namespace dos
