#pragma once

#include <cstdint>

#include "core/capture_record.h"
#include "core/failure.h"

namespace vemol {

// C = 0.0001 as the nearest Real, a little below 0.0001.
extern const Real kQGuard;

// q = (S - R)/(S - 1), p = 1 - q, estimate k = R * p * q^(k-1), each rounded as it goes.
// On failure the values before the failing operation are already written.
ComputeFailure computeFrequencies(CaptureRecord& record, std::int16_t S, std::int16_t R);

// N = R/(q + C), SE = sqrt(N * p / ((q + C) * (q + C))), from the record's q and p.
ComputeFailure computePopulation(CaptureRecord& record, std::int16_t R);

}  // namespace vemol
