#include <cmath>

#include "analysis/confidence_intervals.h"
#include "analysis/estimators.h"

namespace vemol::analysis {

ModelResult estimateZelterman(const FrequencyTable& table, const FitOptions& options) {
    ModelResult result;
    result.model = "zelterman";
    if (!table.hasFrequencies()) {
        result.error = "needs f1 and f2, and only S and R were given";
        return result;
    }
    const auto n = static_cast<double>(table.n());
    const auto f1 = static_cast<double>(table.f(1));
    const auto f2 = static_cast<double>(table.f(2));
    if (f1 == 0) {
        result.error = "f1 = 0: lambda = 2 f2/f1 needs an individual caught once";
        return result;
    }
    if (f2 == 0) {
        result.error = "f2 = 0: lambda = 2 f2/f1 is 0, so N = n/(1 - e^-lambda) is infinite";
        return result;
    }
    const double lambda = 2 * f2 / f1;
    const double seen = -std::expm1(-lambda);  // 1 - e^-lambda
    // The sampling variance, and the delta-method term with Var(ln lambda) = 1/f1 + 1/f2.
    const double sampling = n * std::exp(-lambda) / (seen * seen);
    result.N = n / seen;
    result.SE = std::sqrt(sampling + sampling * sampling * lambda * lambda * (1 / f1 + 1 / f2));
    result.normal = normalInterval(result.N, result.SE, n, options.level);
    result.lognormal = lognormalInterval(result.N, result.SE, n, options.level);
    return result;
}

}  // namespace vemol::analysis
