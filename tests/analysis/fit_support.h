#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "analysis/fit.h"

namespace vemol::analysis::test {

// Dutch illegal immigrants, 1995 (van der Heijden et al. 2003), as singleRcapture ships them.
inline const std::vector<std::uint64_t> kDutch = {1645, 183, 37, 13, 1, 1};
// Cottontail rabbits (Edwards and Eberhardt 1967).
inline const std::vector<std::uint64_t> kRabbits = {43, 16, 8, 6, 0, 2, 1};

inline FitResult fitOf(const std::vector<std::uint64_t>& frequencies, FitOptions options = {}) {
    return fit(FrequencyTable::fromFrequencies(frequencies), options);
}

// A copy, so that it may be taken from a temporary result.
inline ModelResult modelOf(const FitResult& result, std::string_view name) {
    for (const ModelResult& model : result.models) {
        if (model.model == name) {
            return model;
        }
    }
    throw std::out_of_range("no model " + std::string(name));
}

}  // namespace vemol::analysis::test
