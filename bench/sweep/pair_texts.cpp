#include "bench/sweep/pair_texts.h"

#include <array>
#include <cassert>

#include "core/field_limits.h"
#include "core/number_text.h"

namespace vemol {

std::size_t PairTexts::write(std::int16_t R, std::span<char> out, ComputeFailure& failure) {
    assert(out.size() >= kMaxPairBytes);
    failure = model_.computeShown(values_, R);
    if (failure != ComputeFailure::none) {
        out[0] = '!';
        out[1] = '\n';
        return 2;
    }
    const std::size_t estimates = formatDisplayTexts(out, values_.estimate, kEstimateWidth, '\n');
    const std::array<Real, 2> population = {values_.populationSize, values_.standardError};
    return estimates +
           formatDisplayTexts(out.subspan(estimates), population, kPopulationWidth, '\n');
}

}  // namespace vemol
