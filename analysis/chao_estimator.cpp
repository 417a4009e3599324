#include <algorithm>
#include <cmath>

#include "analysis/confidence_intervals.h"
#include "analysis/estimators.h"

namespace vemol::analysis {

namespace {

struct Counts {
    double n;
    double S;
    double f1;
    double f2;
};

// f1 > 0, f2 = 0: the bias-corrected form, n + f1(f1 - 1)/2, and its variance.
double varianceWithoutDoubletons(const Counts& c, double N) {
    const double f1 = c.f1;
    return f1 * (f1 - 1) / 2 + f1 * (2 * f1 - 1) * (2 * f1 - 1) / 4 - f1 * f1 * f1 * f1 / (4 * N);
}

// f1 > 0, f2 > 0, Chao (1987).
double classicVariance(const Counts& c) {
    const double r = c.f1 / c.f2;
    return c.f2 * (r * r * r * r / 4 + r * r * r + r * r / 2);
}

double biasCorrectedVariance(const Counts& c) {
    const double f1 = c.f1;
    const double g = c.f2 + 1;
    return f1 * (f1 - 1) / (2 * g) + f1 * (2 * f1 - 1) * (2 * f1 - 1) / (4 * g * g) +
           f1 * f1 * c.f2 * (f1 - 1) * (f1 - 1) / (4 * g * g * g * g);
}

// f1 = 0: N = n, and with P = e^(-S/n) the variance n P (1 - P) and the interval around
// n/(1 - P) that the log-normal one cannot give.
void reportWithoutSingletons(ModelResult& result, const Counts& c, double level) {
    const double P = std::exp(-c.S / c.n);
    result.N = c.n;
    result.SE = std::sqrt(c.n * P * (1 - P));
    const double centre = c.n / (1 - P);
    const double spread = normalQuantile(level) * std::sqrt(c.n * P / (1 - P));
    result.lognormal = Interval{std::max(c.n, centre - spread), centre + spread};
    result.normal = normalInterval(result.N, result.SE, c.n, level);
}

// With singletons; when no individual is thought unseen (N = n, as for f1 = 1 in the
// bias-corrected form) the log-normal interval shrinks to n itself, as EstimateS has it.
void report(ModelResult& result, const Counts& c, double N, double variance, double level) {
    result.N = N;
    result.SE = std::sqrt(variance);
    result.normal = normalInterval(N, result.SE, c.n, level);
    result.lognormal = N > c.n ? lognormalInterval(N, result.SE, c.n, level) : Interval{c.n, c.n};
}

ModelResult estimate(const char* name, const FrequencyTable& table, const FitOptions& options,
                     bool biasCorrected) {
    ModelResult result;
    result.model = name;
    if (!table.hasFrequencies()) {
        result.error = "needs f1 and f2, and only S and R were given";
        return result;
    }
    const Counts c{static_cast<double>(table.n()), static_cast<double>(table.S()),
                   static_cast<double>(table.f(1)), static_cast<double>(table.f(2))};
    if (c.f1 == 0) {
        reportWithoutSingletons(result, c, options.level);
    } else if (c.f2 == 0) {
        const double N = c.n + c.f1 * (c.f1 - 1) / 2;
        report(result, c, N, varianceWithoutDoubletons(c, N), options.level);
    } else if (biasCorrected) {
        const double N = c.n + c.f1 * (c.f1 - 1) / (2 * (c.f2 + 1));
        report(result, c, N, biasCorrectedVariance(c), options.level);
    } else {
        report(result, c, c.n + c.f1 * c.f1 / (2 * c.f2), classicVariance(c), options.level);
    }
    return result;
}

}  // namespace

ModelResult estimateChao(const FrequencyTable& table, const FitOptions& options) {
    return estimate("chao", table, options, false);
}

ModelResult estimateChaoBiasCorrected(const FrequencyTable& table, const FitOptions& options) {
    return estimate("chao-bc", table, options, true);
}

}  // namespace vemol::analysis
