#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "core/field_limits.h"
#include "core/power_of_ten_table.h"

namespace vemol {

namespace {

constexpr std::int64_t kInt32Min = -(std::int64_t{1} << 31);
constexpr std::int64_t kInt32Max = (std::int64_t{1} << 31) - 1;

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// "$" digits build a 32-bit pattern; a digit that pushes a 1 bit out of it is malformed, so
// leading zeros cost nothing. "-" negates the pattern modulo 2^32.
bool readHexadecimal(std::string_view digits, bool negative, std::int32_t& value) {
    std::uint32_t pattern = 0;
    for (const char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0 || (pattern >> 28) != 0) {
            return false;
        }
        pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    if (negative) {
        pattern = 0u - pattern;
    }
    value = static_cast<std::int32_t>(pattern);
    return !digits.empty();
}

bool readDecimal(std::string_view digits, bool negative, std::int32_t& value) {
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        if (!isDecimalDigit(c)) {
            return false;
        }
        magnitude = std::min(magnitude * 10 + (c - '0'), kInt32Max + 2);  // past any 32-bit value
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < kInt32Min || signedValue > kInt32Max) {
        return false;
    }
    value = static_cast<std::int32_t>(signedValue);
    return !digits.empty();
}

// d1.d2d3... x 10^exponent, the digits as characters: cutDigits cuts twelve, retainDigits keeps
// `count` of them, and every position beyond those shows 0.
struct DecimalDigits {
    std::array<char, 12> digits;
    int count = 0;
    int exponent = 0;
};

// Writes `length` positions of the digit string from position `first` on (position k is digit
// k, counting from 1): 0 before the first digit and after the last one kept.
char* writePositions(const DecimalDigits& number, int first, int length, char* out) {
    for (int k = first; k < first + length; ++k) {
        *out++ = k >= 1 && k <= number.count ? number.digits[k - 1] : '0';
    }
    return out;
}

constexpr int kMaxPower = 38;

std::array<Divisor, kMaxPower + 1> buildPowersOfTen() {
    const Real ten = Real::fromInt(10);
    std::array<Divisor, kMaxPower + 1> powers{};
    for (int n = 0; n <= kMaxPower; ++n) {
        const PowerOfTenEntry& entry = kPowerOfTenTable[n / 4];
        Real power = Real::fromParts(false, entry.exponentField, entry.significand);
        for (int i = 0; i < n % 4; ++i) {
            power = multiply(power, ten).value;
        }
        powers[n] = Divisor(power);
    }
    return powers;
}

// Built before the static objects of any other file, so that formatting works from their
// constructors too, and without a guard on every use.
[[gnu::init_priority(101)]] const std::array<Divisor, kMaxPower + 1> kPowersOfTen =
    buildPowersOfTen();

// The decimal exponent estimated from the binary one: floor((77 (e - 128) + 5) / 256), the
// shift being a floor division also for negative numbers. 77/256 = 0.30078 is a little below
// log10 2 = 0.30103; for every exponent field e from 1 to 255 the estimate is floor(log10 x) or
// one more for each x of that field, so that the caller's one correction suffices (checked
// below). Only e = 1 gives -39, for which 10^39 is beyond the largest Real; -38 is one more
// than floor(log10 x) there too.
constexpr int estimateDecimalExponent(std::uint8_t exponentField) {
    const int d = (77 * (exponentField - 128) + 5) >> 8;
    return d == -39 ? -38 : d;
}

// The x of field e lie in [2^(e-129), 2^(e-128)), so the estimate d holds when 10^(d-1) <=
// 2^(e-129) and 2^(e-128) <= 10^(d+1). The closest case misses by 0.004 in the logarithm, far
// more than a double's error.
constexpr bool estimateHoldsForEveryExponentField() {
    constexpr double kLog10Of2 = 0.30102999566398120;
    for (int e = 1; e <= Real::kMaxExponentField; ++e) {
        const int d = estimateDecimalExponent(static_cast<std::uint8_t>(e));
        if (d - 1 > (e - 129) * kLog10Of2 || (e - 128) * kLog10Of2 > d + 1) {
            return false;
        }
    }
    return true;
}
static_assert(estimateHoldsForEveryExponentField());

// One rounded operation brings the magnitude near [1, 10).
Real scaleByPowerOfTen(Real magnitude, int d) {
    if (d > 0) {
        return divide(magnitude, kPowersOfTen[static_cast<std::size_t>(d)]).value;
    }
    if (d < 0) {
        return multiply(magnitude, powerOfTen(-d)).value;
    }
    return magnitude;
}

// Cuts the twelve digits, or only as many as retainDigits will look at: down to the one after
// the last decimal place.
void cutDigits(Real value, int decimals, DecimalDigits& number) {
    number.count = static_cast<int>(number.digits.size());
    if (value.isZero()) {
        number.digits.fill('0');
        number.exponent = 0;
        return;
    }
    // Scaled by the estimated power of ten; an estimate one too high leaves y below 1.
    number.exponent = estimateDecimalExponent(value.exponentField());
    Real y = scaleByPowerOfTen(value.abs(), number.exponent);
    if (y.exponentField() < Real::kBias) {
        y = multiply(y, Real::fromInt(10)).value;
        --number.exponent;
    }
    // Now 1 <= y < 10, a binary fixed-point number whose decimal digits are exact. With its
    // point moved to bit 60, ten times the fraction still fits 64 bits.
    constexpr int kPoint = 60;
    const int fractionBits = Real::kUnitBias - y.exponentField();
    assert(fractionBits >= 36 && fractionBits <= 39);
    const std::uint64_t mask = (std::uint64_t{1} << kPoint) - 1;
    const std::uint64_t fixedPoint = y.significand() << (kPoint - fractionBits);
    std::uint64_t fraction = fixedPoint & mask;
    number.digits[0] = static_cast<char>('0' + (fixedPoint >> kPoint));
    const int looked = std::clamp(number.exponent + decimals + 2, 1, number.count);
    for (int i = 1; i < looked; ++i) {
        fraction *= 10;
        number.digits[i] = static_cast<char>('0' + (fraction >> kPoint));
        fraction &= mask;
    }
}

void retainDigits(DecimalDigits& number, int decimals) {
    // Down to the last decimal place, at most 11 digits; the next digit rounds half up.
    const int wanted = number.exponent + decimals + 1;
    if (wanted < 0) {
        number.count = 0;
        return;
    }
    number.count = std::min(wanted, 11);
    if (number.digits[number.count] < '5') {
        return;
    }
    int k = number.count - 1;
    while (k >= 0 && number.digits[k] == '9') {
        number.digits[k--] = '0';
    }
    if (k >= 0) {
        ++number.digits[k];
        return;
    }
    // The carry ran through every retained digit (or there was none): one digit in front.
    number.digits[0] = '1';
    number.count = 1;
    ++number.exponent;
}

}  // namespace

ParsedWholeNumber parseWholeNumber(std::string_view text) {
    const ParsedWholeNumber malformed{0, ParseStatus::malformed};
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return malformed;
    }
    text.remove_prefix(start);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
        if (text.empty()) {
            return malformed;
        }
    }
    std::int32_t value = 0;
    const bool read = text.front() == '$' ? readHexadecimal(text.substr(1), negative, value)
                                          : readDecimal(text, negative, value);
    if (!read) {
        return malformed;
    }
    if (value < kWholeNumberMin || value > kWholeNumberMax) {
        return {0, ParseStatus::outOfRange};
    }
    return {static_cast<std::int16_t>(value), ParseStatus::ok};
}

Real powerOfTen(int n) {
    assert(n >= 0 && n <= kMaxPower);
    return kPowersOfTen[static_cast<std::size_t>(n)].value();
}

NumberText formatFixed(Real value, std::size_t width, int decimals) {
    decimals = std::clamp(decimals, 0, 11);
    DecimalDigits number;
    cutDigits(value, decimals, number);
    retainDigits(number, decimals);

    // The sign even when every digit shown is 0, the integer part, the decimals.
    NumberText text;
    char* out = text.body_;
    if (value.isNegative()) {
        *out++ = '-';
    }
    if (number.exponent < 0) {
        *out++ = '0';
    } else {
        out = writePositions(number, 1, number.exponent + 1, out);
    }
    if (decimals > 0) {
        *out++ = '.';
        out = writePositions(number, number.exponent + 2, decimals, out);
    }
    text.bodyLength_ = static_cast<std::uint8_t>(out - text.body_);
    // Blanks in front up to the width; a longer text stays whole.
    text.leadingBlanks_ = width > text.bodyLength_ ? width - text.bodyLength_ : 0;
    return text;
}

std::size_t NumberText::copyTo(std::span<char> out) const {
    if (out.size() < size()) {
        return 0;
    }
    std::fill_n(out.begin(), leadingBlanks_, ' ');
    std::copy_n(body_, bodyLength_, out.begin() + static_cast<std::ptrdiff_t>(leadingBlanks_));
    return size();
}

std::string NumberText::toString() const {
    std::string text(leadingBlanks_, ' ');
    text.append(body());
    return text;
}

}  // namespace vemol
