#pragma once

#include <string>
#include <string_view>

#include "analysis/fit.h"

namespace vemol::cli {

// The sample, one table of the models (N, SE, the three intervals, chi-square, G, df and their
// p-values, or why a model has no estimate), and observed against expected frequencies.
std::string formatText(const analysis::FitResult& result, std::string_view sampleName,
                       double minExpected);

// One row per model after a header, numbers unrounded, the reason in the last column.
std::string formatCsv(const analysis::FitResult& result);

}  // namespace vemol::cli
