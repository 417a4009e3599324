#include "bench/sweep/pair_texts.h"

#include "core/model.h"

namespace vemol {

namespace {

Real displayedValue(const CaptureRecord& record, std::size_t index) {
    if (index < kCaptureClasses) {
        return record.estimate[index];
    }
    return index == kCaptureClasses ? record.populationSize : record.standardError;
}

std::size_t displayWidth(std::size_t index) {
    return index < kCaptureClasses ? kEstimateWidth : kPopulationWidth;
}

}  // namespace

void computePairTexts(CaptureRecord& scratch, std::int16_t S, std::int16_t R, PairTexts& out) {
    out.failure = computeModel(scratch, S, R);
    if (out.failure != ComputeFailure::none) {
        return;
    }
    for (std::size_t i = 0; i < kDisplayTexts; ++i) {
        out.texts[i] = formatFixed(displayedValue(scratch, i), displayWidth(i), kDisplayDecimals);
    }
}

void hashPairTexts(Fnv1a64& hash, const PairTexts& pair) {
    if (pair.failure != ComputeFailure::none) {
        hash.add("!\n");
        return;
    }
    for (const NumberText& text : pair.texts) {
        hash.addRepeated(' ', text.leadingBlanks());
        hash.add(text.body());
        hash.add(std::uint8_t{0x0A});
    }
}

}  // namespace vemol
