#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vemol {

// 64-bit FNV-1a, the hash the sweep's checksum is defined with.
class Fnv1a64 {
public:
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    constexpr void add(std::uint8_t byte) {
        state_ ^= byte;
        state_ *= kPrime;
    }
    constexpr void add(std::string_view bytes) {
        for (char c : bytes) {
            add(static_cast<std::uint8_t>(c));
        }
    }
    constexpr void addRepeated(char c, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            add(static_cast<std::uint8_t>(c));
        }
    }
    // Eight bytes, lowest first.
    constexpr void addLittleEndian(std::uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            add(static_cast<std::uint8_t>(word >> (8 * i)));
        }
    }

    constexpr std::uint64_t value() const { return state_; }

private:
    std::uint64_t state_ = kOffsetBasis;
};

}  // namespace vemol
