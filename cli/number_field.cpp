#include "cli/number_field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/enum_indexed_table.h"
#include "core/failure.h"
#include "core/field_limits.h"
#include "core/number_text.h"

namespace vemol::cli {
namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks, a sign, then decimal digits or "$" and hexadecimal digits: the form of a whole
// number, whatever its size.
bool hasNumberForm(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '$') {
        text.remove_prefix(1);
        return !text.empty() && std::all_of(text.begin(), text.end(), isHexDigit);
    }
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;

std::size_t shortDecimal(std::size_t count, std::uint32_t number, std::int16_t& value) {
    if (count == 0 || count > 5 || number > kWholeNumberMax) {
        return 0;
    }
    value = static_cast<std::int16_t>(number);
    return count;
}

// readLeadingShortDecimal over the eight bytes at text, as one little-endian word and without a
// branch per digit: a byte is a digit when its high half is 3 and its low half at most 9, and
// the digits, moved to the word's top as if led by zeros, combine in pairs, fours and eights.
std::size_t readLeadingShortDecimalOfWord(const char* text, std::int16_t& value) {
    std::uint64_t word = 0;
    std::memcpy(&word, text, sizeof word);
    const std::uint64_t digits = word & (0x0F * kEachByte);
    const std::uint64_t notDigit = ((word & (0xF0 * kEachByte)) ^ (0x30 * kEachByte)) |
                                   ((digits + 0x06 * kEachByte) & (0x10 * kEachByte));
    const auto count = static_cast<std::size_t>(std::countr_zero(notDigit)) / 8;
    if (count == 0 || count > 5) {
        return 0;
    }
    std::uint64_t x = digits << (8 * (8 - count));
    x = (x * (10 * 256 + 1)) >> 8;
    x = ((x & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
    x = ((x & 0x0000FFFF0000FFFF) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
    return shortDecimal(count, static_cast<std::uint32_t>(x), value);
}

static_assert(kNumberFieldLength == 64, "the message below names the length");

struct RefusalTexts {
    NumberRefusal refusal;
    std::string_view s;
    std::string_view r;
};

// Out of range says what the window says (failureMessage).
constexpr std::array<RefusalTexts, 5> kRefusalTexts = {{
    {NumberRefusal::none, "", ""},
    {NumberRefusal::empty, "S is empty.", "R is empty."},
    {NumberRefusal::malformed, "S is not a whole number.", "R is not a whole number."},
    {NumberRefusal::outOfRange, "", ""},
    {NumberRefusal::tooLong, "S is longer than 64 characters.", "R is longer than 64 characters."},
}};
static_assert(rowsSitAtTheirEnumIndex(kRefusalTexts, &RefusalTexts::refusal,
                                      NumberRefusal::tooLong));

}  // namespace

std::size_t readLeadingShortDecimal(std::string_view text, std::int16_t& value) {
    if constexpr (std::endian::native == std::endian::little) {
        if (text.size() >= sizeof(std::uint64_t)) {
            return readLeadingShortDecimalOfWord(text.data(), value);
        }
    }
    std::uint32_t number = 0;
    std::size_t count = 0;
    for (; count < text.size() && count <= 5; ++count) {  // a sixth digit makes it no short one
        const std::uint32_t digit = static_cast<unsigned char>(text[count]) - std::uint32_t{'0'};
        if (digit > 9) {
            break;
        }
        number = number * 10 + digit;
    }
    return shortDecimal(count, number, value);
}

StrictWholeNumber readStrictWholeNumber(std::string_view text) {
    // Read at once when the text is nothing but a short decimal; else by the general parse.
    if (std::int16_t value = 0;
        !text.empty() && readLeadingShortDecimal(text, value) == text.size()) {
        return {value, NumberRefusal::none};
    }
    const ParsedWholeNumber parsed = parseWholeNumber(text);
    switch (parsed.status) {
        case ParseStatus::ok:
            return {parsed.value, NumberRefusal::none};
        case ParseStatus::outOfRange:
            return {0, NumberRefusal::outOfRange};
        case ParseStatus::malformed:
            break;
    }
    if (text.empty()) {
        return {0, NumberRefusal::empty};
    }
    return {0, hasNumberForm(text) ? NumberRefusal::outOfRange : NumberRefusal::malformed};
}

std::string_view refusalMessage(NumberField field, NumberRefusal refusal) {
    if (refusal == NumberRefusal::outOfRange) {
        return failureMessage(field == NumberField::s ? ComputeFailure::sOutOfRange
                                                      : ComputeFailure::rOutOfRange);
    }
    const RefusalTexts& texts = kRefusalTexts[static_cast<std::size_t>(refusal)];
    return field == NumberField::s ? texts.s : texts.r;
}

}  // namespace vemol::cli
