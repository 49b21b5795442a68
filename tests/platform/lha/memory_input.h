#pragma once
// An archive held in memory, for the readers that take a ByteInput.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/lha/header.h"

class MemoryInput : public lha::ByteInput {
public:
    explicit MemoryInput(std::vector<std::uint8_t> d) : data(std::move(d)) {}
    std::uint64_t size() const override { return data.size(); }
    std::size_t read(std::uint64_t at, void* p, std::size_t n) override {
        if (at >= data.size()) return 0;
        n = static_cast<std::size_t>(std::min<std::uint64_t>(n, data.size() - at));
        std::memcpy(p, data.data() + at, n);
        return n;
    }
    std::vector<std::uint8_t> data;
};
