#pragma once

#include <string>
#include <string_view>

#include "analysis/frequency_table.h"

namespace vemol::cli {

// The forms in which `vemol-cli fit` takes a sample.
enum class FitInputKind {
    frequencies,  // CSV rows k,f_k
    counts,       // one row per individual, the first field its number of captures
    captures,     // one row per capture, one column naming the individual
};

// A sample read, or why it cannot be: the row and the reason.
struct ReadSample {
    analysis::FrequencyTable table;
    std::string error;
};

// "43,16,8,6,0,2,1": f1, f2, ... on the command line.
ReadSample readFrequencyList(std::string_view list);

// CSV input of the given kind; a first row whose first field is no whole number is a header.
// For captures, idColumn is a header name (the first row is then the header) or a 1-based
// column number (every row is a capture).
ReadSample readSample(std::string_view csv, FitInputKind kind, std::string_view idColumn);

// --s and --r alone, as texts of whole numbers.
ReadSample readTotals(std::string_view S, std::string_view R);

}  // namespace vemol::cli
