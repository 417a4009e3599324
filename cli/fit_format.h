#pragma once

#include <string>

#include "analysis/fit.h"

namespace vemol::cli {

// One row per model after a header, numbers unrounded, the reason in the last column.
std::string formatCsv(const analysis::FitResult& result);

}  // namespace vemol::cli
