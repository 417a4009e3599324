#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vemol::cli {

// Why a text is no S or R for the command-line tool, which is strict where the window reads 0.
enum class NumberRefusal : std::uint8_t { none, empty, malformed, outOfRange, tooLong };

enum class NumberField : std::uint8_t { s, r };

// No whole number is longer; the batch reads no more of S and R.
inline constexpr std::size_t kNumberFieldLength = 64;

struct StrictWholeNumber {
    std::int16_t value = 0;
    NumberRefusal refusal = NumberRefusal::none;
};

// Reads a whole number as the window does, but refuses what the window would read as 0. A text
// written as a number that is too large even for 32 bits is out of range, as any other number
// outside -32768..32767.
StrictWholeNumber readStrictWholeNumber(std::string_view text);

// The one sentence for each reason, the same in batch rows and report messages:
// "S is empty.", "S is not a whole number.", "S must be a whole number from -32768 to 32767."
// and "S is longer than 64 characters." ("" for none).
std::string_view refusalMessage(NumberField field, NumberRefusal refusal);

}  // namespace vemol::cli
