#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>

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

// The text as typed nearly always: an optional "-" and one to nine decimal digits, nothing
// else. Below 10^9, such a number needs no guard against overflow.
bool readPlainDecimal(std::string_view text, std::int32_t& value) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 9) {
        return false;
    }
    std::int32_t magnitude = 0;
    for (const char c : digits) {
        if (!isDecimalDigit(c)) {
            return false;
        }
        magnitude = magnitude * 10 + (c - '0');
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// Every form: leading blanks, a sign, then decimal or "$" hexadecimal digits to the end.
bool readAnyForm(std::string_view text, std::int32_t& value) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return false;
    }
    text.remove_prefix(start);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
        if (text.empty()) {
            return false;
        }
    }
    return text.front() == '$' ? readHexadecimal(text.substr(1), negative, value)
                               : readDecimal(text, negative, value);
}

constexpr int kMaxPower = 38;
constexpr int kMaxDecimals = 11;

// GCC and Clang give the 128-bit product exactly.
__extension__ typedef unsigned __int128 u128;

// d1.d2d3... x 10^exponent, the digits held as one whole number d1d2...d12 below 10^12:
// cutDigits cuts twelve, retainDigits keeps some of them and sets the rest to 0.
constexpr int kDigitsCut = 12;
struct ShownDigits {
    std::uint64_t digits = 0;
    int exponent = 0;
};

// No digit retained: every digit shown is 0, the integer part the single 0.
constexpr ShownDigits kShowsAsZero = {0, -1};

constexpr std::array<std::uint64_t, kDigitsCut + 1> kPowersOfTenInt = [] {
    std::array<std::uint64_t, kDigitsCut + 1> powers{1};
    for (std::size_t n = 1; n < powers.size(); ++n) {
        powers[n] = powers[n - 1] * 10;
    }
    return powers;
}();

// x / 10^k for x < 2^41 and k = 1..12 by one multiplication: with s = bit_width(10^k), the
// multiplier m = ceil(2^(63 + s) / 10^k) is below 2^64, and x m / 2^(63 + s) exceeds x / 10^k
// by less than x / 2^(63 + s) < 2^(-22 - s) < 10^-k, too little to reach the next whole number.
struct Reciprocal {
    std::uint64_t multiplier = 0;
    int shift = 0;  // beyond the 64 bits of the product's upper half
};

constexpr std::array<Reciprocal, kDigitsCut + 1> kReciprocalsOfPowersOfTen = [] {
    std::array<Reciprocal, kDigitsCut + 1> reciprocals{};
    for (std::size_t k = 1; k < reciprocals.size(); ++k) {
        const std::uint64_t power = kPowersOfTenInt[k];
        const int s = std::bit_width(power);
        const u128 scaled = u128{1} << (63 + s);
        reciprocals[k] = {static_cast<std::uint64_t>((scaled + power - 1) / power), s - 1};
    }
    return reciprocals;
}();

std::uint64_t divideByPowerOfTen(std::uint64_t x, int k) {
    assert(x < (std::uint64_t{1} << 41) && k >= 1 && k <= kDigitsCut);
    const Reciprocal& r = kReciprocalsOfPowersOfTen[static_cast<std::size_t>(k)];
    return static_cast<std::uint64_t>((u128{x} * r.multiplier) >> 64) >> r.shift;
}

// "00", "01", ... "99".
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// With at most 11 decimals the first decimal place shown is digit -10 or later.
constexpr int kZerosBefore = kMaxDecimals;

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

// y x 10 rounded to 40 bits, as the Real multiplication rounds it, for y = significand /
// 2^fractionBits: the product has 43 or 44 bits, and the first bit dropped decides.
void multiplyByTen(std::uint64_t& significand, int& fractionBits) {
    const std::uint64_t product = significand * 10;
    const int dropped = std::bit_width(product) - Real::kSignificandBits;
    significand = (product >> dropped) + ((product >> (dropped - 1)) & 1);
    fractionBits -= dropped;
    if ((significand >> Real::kSignificandBits) != 0) {
        significand >>= 1;
        --fractionBits;
    }
}

// The one rounded Real operation scales the magnitude near [1, 10); the rest is integer work
// on its significand. The twelve digits cut from y are floor(y x 10^11), exact from one
// 128-bit product.
ShownDigits cutDigits(Real value) {
    if (value.isZero()) {
        return {};
    }
    int exponent = estimateDecimalExponent(value.exponentField());
    const Real y = scaleByPowerOfTen(value.abs(), exponent);
    std::uint64_t significand = y.significand();
    int fractionBits = Real::kUnitBias - y.exponentField();  // y = significand / 2^fractionBits
    if (fractionBits >= Real::kSignificandBits) {            // y < 1: the estimate was one too high
        multiplyByTen(significand, fractionBits);
        --exponent;
    }
    assert(fractionBits >= 36 && fractionBits <= 39);
    const u128 scaled = u128{significand} * kPowersOfTenInt[kDigitsCut - 1];
    return {static_cast<std::uint64_t>(scaled >> fractionBits), exponent};
}

// On the one number: down to the last decimal place, at most 11 digits, rounded half up
// by the next one; the digits after the retained ones become 0.
void retainDigits(ShownDigits& number, int decimals) {
    const int wanted = number.exponent + decimals + 1;
    if (wanted < 0) {
        number = kShowsAsZero;
        return;
    }
    const int dropped = kDigitsCut - std::min(wanted, kDigitsCut - 1);
    const std::uint64_t unit = kPowersOfTenInt[static_cast<std::size_t>(dropped)];
    number.digits = divideByPowerOfTen(number.digits + unit / 2, dropped) * unit;
    if (number.digits == kPowersOfTenInt[kDigitsCut]) {
        // The carry ran through every retained digit (or there was none): one digit in front.
        number.digits /= 10;
        ++number.exponent;
    }
}

void writeTwoDigits(std::uint32_t value, char* out) {
    std::memcpy(out, &kDigitPairs[2 * value], 2);
}

void writeSixDigits(std::uint32_t value, char* out) {
    writeTwoDigits(value / 10'000, out);
    writeTwoDigits(value / 100 % 100, out + 2);
    writeTwoDigits(value % 100, out + 4);
}

// Twelve decimal digits of a number below 10^12, most significant first.
void writeTwelveDigits(std::uint64_t value, char* out) {
    constexpr std::uint64_t kSixDigits = 1'000'000;
    writeSixDigits(static_cast<std::uint32_t>(value / kSixDigits), out);
    writeSixDigits(static_cast<std::uint32_t>(value % kSixDigits), out + 6);
}

// The characters that writeBody writes.
std::size_t bodyLength(const ShownDigits& number, bool negative, int decimals) {
    const int integerDigits = number.exponent < 0 ? 1 : number.exponent + 1;
    return static_cast<std::size_t>(int{negative} + integerDigits +
                                    (decimals > 0 ? decimals + 1 : 0));
}

// Short runs are copied as one move of kRun characters where both sides have room for it: the
// characters after the run are written again, or left alone, by what follows.
constexpr std::size_t kRun = 16;

char* copyRun(const char* from, std::size_t length, std::span<char> out) {
    if (length <= kRun && out.size() >= kRun) {
        std::memcpy(out.data(), from, kRun);
    } else {
        std::copy_n(from, length, out.data());
    }
    return out.data() + length;
}

constexpr std::array<char, kRun> kBlanks = [] {
    std::array<char, kRun> blanks{};
    blanks.fill(' ');
    return blanks;
}();

void writeBlanks(std::size_t count, std::span<char> out) {
    if (count <= kRun && out.size() >= kRun) {
        std::memcpy(out.data(), kBlanks.data(), kRun);
    } else {
        std::fill_n(out.data(), count, ' ');
    }
}

// The body from the digit string with its zeros, for any value: the sign even when every digit
// shown is 0, the integer part, the decimals. Position k of the digit string (digit k, counting
// from 1) stands at positions[kZerosBefore + k - 1], with zeros before the twelve digits and
// after them as far as any text and one run reach.
char* writeBodyFromPositions(const ShownDigits& number, bool negative, int decimals,
                             std::span<char> out) {
    std::array<char, kZerosBefore + NumberText::kMaxBody + kRun> positions;
    positions.fill('0');
    writeTwelveDigits(number.digits, positions.data() + kZerosBefore);
    const char* position = positions.data() + kZerosBefore - 1;
    char* const start = out.data();
    char* end = start;
    const auto rest = [&] { return out.subspan(static_cast<std::size_t>(end - start)); };
    if (negative) {
        *end++ = '-';
    }
    if (number.exponent < 0) {
        *end++ = '0';
    } else {
        end = copyRun(position + 1, static_cast<std::size_t>(number.exponent + 1), rest());
    }
    if (decimals > 0) {
        *end++ = '.';
        end = copyRun(position + number.exponent + 2, static_cast<std::size_t>(decimals), rest());
    }
    return end;
}

// Two decimal digits of a value below 100 as two characters, the first in the lower byte.
std::uint32_t twoDigits(std::uint32_t value) {
    std::uint16_t characters = 0;
    std::memcpy(&characters, &kDigitPairs[2 * value], sizeof characters);
    return characters;
}

// The last `count` (1 to 8) digits of value, below 10^count, at out, as one store of four or eight
// characters (the first digit goes first: little-endian). Those after the digits are written
// again by what follows. The digit pairs come from the table, none waiting for another.
void writeLastDigits(std::uint32_t value, int count, char* out) {
    constexpr int kFour = 4;
    if (count <= kFour) {
        const std::uint32_t digits =
            (twoDigits(value / 100) | twoDigits(value % 100) << 16) >> (8 * (kFour - count));
        std::memcpy(out, &digits, sizeof digits);
        return;
    }
    const std::uint32_t high = value / 10'000;
    const std::uint32_t low = value % 10'000;
    const std::uint64_t digits =
        (std::uint64_t{twoDigits(high / 100)} | std::uint64_t{twoDigits(high % 100)} << 16 |
         std::uint64_t{twoDigits(low / 100)} << 32 | std::uint64_t{twoDigits(low % 100)} << 48) >>
        (8 * (2 * kFour - count));
    std::memcpy(out, &digits, sizeof digits);
}

// The same body as one number, `shown` (the value shown times 10^decimals), where every place it
// shows lies among the twelve digits, neither part has more than eight digits and out has room for
// eight characters more (all but the largest values and counts of decimals).
char* writeBody(const ShownDigits& number, bool negative, int decimals, std::span<char> out) {
    constexpr int kWordDigits = 8;
    const int lastPlace = number.exponent + 1 + decimals;
    const int integerDigits = number.exponent < 0 ? 1 : number.exponent + 1;
    const std::size_t length = bodyLength(number, negative, decimals);
    if (std::endian::native != std::endian::little || lastPlace > kDigitsCut ||
        integerDigits > kWordDigits || decimals > kWordDigits ||
        out.size() < length + kWordDigits) {
        return writeBodyFromPositions(number, negative, decimals, out);
    }
    // Past the last place shown the digits are 0, or all of them are.
    const int placesAfter = std::min(kDigitsCut - lastPlace, kDigitsCut);
    const std::uint64_t shown =
        placesAfter == 0 ? number.digits : divideByPowerOfTen(number.digits, placesAfter);
    const std::uint64_t integer = decimals > 0 ? divideByPowerOfTen(shown, decimals) : shown;
    char* const integerStart = out.data() + int{negative};
    if (negative) {
        out[0] = '-';
    }
    writeLastDigits(static_cast<std::uint32_t>(integer), integerDigits, integerStart);
    if (decimals > 0) {
        const std::uint64_t fraction =
            shown - integer * kPowersOfTenInt[static_cast<std::size_t>(decimals)];
        integerStart[integerDigits] = '.';
        writeLastDigits(static_cast<std::uint32_t>(fraction), decimals,
                        integerStart + integerDigits + 1);
    }
    return out.data() + length;
}

}  // namespace

ParsedWholeNumber parseWholeNumber(std::string_view text) {
    std::int32_t value = 0;
    if (!readPlainDecimal(text, value) && !readAnyForm(text, value)) {
        return {0, ParseStatus::malformed};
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

// The digits that formatFixed shows of a value. The estimated exponent is never too low, so
// where it already leaves no digit to retain, the value shows as 0 without being scaled.
ShownDigits shownDigits(Real value, int decimals) {
    if (!value.isZero() && estimateDecimalExponent(value.exponentField()) + decimals + 1 < 0) {
        return kShowsAsZero;
    }
    ShownDigits number = cutDigits(value);
    retainDigits(number, decimals);
    return number;
}

NumberText formatFixed(Real value, std::size_t width, int decimals) {
    NumberText text;
    text.bodyLength_ = static_cast<std::uint8_t>(formatFixedInto(text.body_, value, 0, decimals));
    // Blanks in front up to the width; a longer text stays whole.
    text.leadingBlanks_ = width > text.bodyLength_ ? width - text.bodyLength_ : 0;
    return text;
}

std::size_t formatFixedInto(std::span<char> out, Real value, std::size_t width, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const ShownDigits number = shownDigits(value, decimals);
    const std::size_t body = bodyLength(number, value.isNegative(), decimals);
    const std::size_t blanks = width > body ? width - body : 0;
    if (out.size() < blanks + body) {
        return 0;
    }
    writeBlanks(blanks, out);
    writeBody(number, value.isNegative(), decimals, out.subspan(blanks));
    return blanks + body;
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
