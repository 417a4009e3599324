#include "core/model.h"

namespace vemol {

namespace {

// Step 5 and 6 divide by q + C or its square; a zero there is the only way they divide by zero.
ComputeFailure failureOf(RealError error) {
    switch (error) {
        case RealError::none:
            return ComputeFailure::none;
        case RealError::overflow:
            return ComputeFailure::realOverflow;
        case RealError::divisionByZero:
            return ComputeFailure::qPlusConstantIsZero;
        case RealError::negativeSquareRoot:
            return ComputeFailure::negativeRadicand;
    }
    return ComputeFailure::realOverflow;
}

// Stores an operation's value; the first failure ends the computation.
bool store(Real& target, RealResult result, ComputeFailure& failure) {
    if (!result.ok()) {
        failure = failureOf(result.error);
        return false;
    }
    target = result.value;
    return true;
}

}  // namespace

// 0.0001 rounded to the nearest Real: 0xD1B71758E2 x 2^-53.
const Real kQGuard = Real::fromParts(false, 115, 0xD1B71758E2);

ComputeFailure computeFrequencies(CaptureRecord& record, std::int16_t S, std::int16_t R) {
    // Step 1: the differences in 16-bit arithmetic.
    const std::int32_t a = std::int32_t{S} - 1;
    const std::int32_t b = std::int32_t{S} - R;
    if (a < -32768) {
        return ComputeFailure::sMinusOneOutOfRange;
    }
    if (b < -32768 || b > 32767) {
        return ComputeFailure::sMinusROutOfRange;
    }
    // Step 2 and 3.
    const RealResult q = divide(Real::fromInt(b), Real::fromInt(a));
    if (q.error == RealError::divisionByZero) {
        return ComputeFailure::sIsOne;
    }
    ComputeFailure failure = ComputeFailure::none;
    if (!store(record.q, q, failure) ||
        !store(record.p, subtract(Real::fromInt(1), record.q), failure)) {
        return failure;
    }
    // Step 4: R p q^(k-1), multiplied from left to right.
    if (!store(record.estimate[0], multiply(Real::fromInt(R), record.p), failure)) {
        return failure;
    }
    for (int k = 1; k < kCaptureClasses; ++k) {
        if (!store(record.estimate[k], multiply(record.estimate[k - 1], record.q), failure)) {
            return failure;
        }
    }
    return ComputeFailure::none;
}

ComputeFailure computePopulation(CaptureRecord& record, std::int16_t R) {
    ComputeFailure failure = ComputeFailure::none;
    // Step 5: N = R / (q + C).
    Real guardedQ;
    if (!store(guardedQ, add(record.q, kQGuard), failure) ||
        !store(record.populationSize, divide(Real::fromInt(R), guardedQ), failure)) {
        return failure;
    }
    // Step 6: SE = sqrt((N p) / ((q + C)(q + C))), with q + C formed again.
    Real np;
    Real again;
    Real square;
    Real radicand;
    if (!store(np, multiply(record.populationSize, record.p), failure) ||
        !store(again, add(record.q, kQGuard), failure) ||
        !store(square, multiply(again, again), failure) ||
        !store(radicand, divide(np, square), failure) ||
        !store(record.standardError, squareRoot(radicand), failure)) {
        return failure;
    }
    return ComputeFailure::none;
}

}  // namespace vemol
