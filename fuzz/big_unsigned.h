#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vemol::fuzz {

// An unsigned integer of any size, little-endian 32-bit limbs, for checking conversions exactly.
// Only what the checks need, written for plainness rather than speed.
class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value) {
        while (value != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    static BigUnsigned powerOfTen(int n) {
        BigUnsigned result(1);
        for (int i = 0; i < n; ++i) {
            result.multiplyAdd(10, 0);
        }
        return result;
    }

    // this = this * factor + addend
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t v = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        }
        trim();
    }

    BigUnsigned shiftedLeft(int bits) const {
        BigUnsigned result;
        result.limbs_.assign(static_cast<std::size_t>(bits / 32), 0);
        const int shift = bits % 32;
        std::uint32_t carry = 0;
        for (const std::uint32_t limb : limbs_) {
            result.limbs_.push_back(shift == 0 ? limb : (limb << shift) | carry);
            carry = shift == 0 ? 0 : limb >> (32 - shift);
        }
        result.limbs_.push_back(carry);
        result.trim();
        return result;
    }

    friend BigUnsigned operator+(const BigUnsigned& a, const BigUnsigned& b) {
        BigUnsigned result;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < std::max(a.limbs_.size(), b.limbs_.size()); ++i) {
            carry += std::uint64_t{a.limb(i)} + b.limb(i);
            result.limbs_.push_back(static_cast<std::uint32_t>(carry));
            carry >>= 32;
        }
        result.limbs_.push_back(static_cast<std::uint32_t>(carry));
        result.trim();
        return result;
    }

    // |a - b|
    static BigUnsigned distance(const BigUnsigned& a, const BigUnsigned& b) {
        const BigUnsigned& high = a < b ? b : a;
        const BigUnsigned& low = a < b ? a : b;
        BigUnsigned result;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < high.limbs_.size(); ++i) {
            std::int64_t v = std::int64_t{high.limb(i)} - low.limb(i) - borrow;
            borrow = v < 0 ? 1 : 0;
            result.limbs_.push_back(static_cast<std::uint32_t>(v + (borrow << 32)));
        }
        result.trim();
        return result;
    }

    friend bool operator<(const BigUnsigned& a, const BigUnsigned& b) {
        if (a.limbs_.size() != b.limbs_.size()) {
            return a.limbs_.size() < b.limbs_.size();
        }
        return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(),
                                            b.limbs_.rend());
    }
    friend bool operator<=(const BigUnsigned& a, const BigUnsigned& b) { return !(b < a); }
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) = default;

    bool isZero() const { return limbs_.empty(); }

private:
    std::uint32_t limb(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }

    std::vector<std::uint32_t> limbs_;  // no high zero limbs, so equal values compare equal
};

}  // namespace vemol::fuzz
