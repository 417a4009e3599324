#include "analysis/real_value.h"

#include <cmath>

namespace vemol::analysis {

double toDouble(Real value) {
    if (value.isZero()) {
        return 0.0;
    }
    // The significand's top bit stands for 2^(exponentField - bias - 1).
    const int scale = int{value.exponentField()} - Real::kBias - (Real::kSignificandBits - 1);
    const double magnitude = std::ldexp(static_cast<double>(value.significand()), scale);
    return value.isNegative() ? -magnitude : magnitude;
}

}  // namespace vemol::analysis
