#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "bench/sweep/fnv1a.h"
#include "core/capture_record.h"
#include "core/failure.h"
#include "core/field_limits.h"
#include "core/number_text.h"

namespace vemol {

// The display texts of one (S, R) pair in the order the sweep hashes them: the estimates 1 to 8,
// then N and SE, each as the window shows it.
inline constexpr std::size_t kDisplayTexts = kCaptureClasses + 2;

struct PairTexts {
    ComputeFailure failure = ComputeFailure::none;
    std::array<NumberText, kDisplayTexts> texts;  // meaningful only without a failure
};

// The whole model into scratch, then the ten texts; a failure at any step leaves no texts.
void computePairTexts(CaptureRecord& scratch, std::int16_t S, std::int16_t R, PairTexts& out);

// Each text with its blanks and a 0x0A after it, or "!" and 0x0A for a failed pair.
void hashPairTexts(Fnv1a64& hash, const PairTexts& pair);

}  // namespace vemol
