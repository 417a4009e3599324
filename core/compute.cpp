#include "core/compute.h"

#include "core/field_limits.h"
#include "core/model.h"
#include "core/number_text.h"

namespace vemol {

namespace {

void showInto(DisplayText& text, Real value, std::size_t width) {
    const NumberText formatted = formatFixed(value, width, kDisplayDecimals);
    text.assign(formatted.leadingBlanks(), formatted.body());
}

ComputeFailure readWholeNumbers(const CaptureRecord& record, std::int16_t& S, std::int16_t& R) {
    const ParsedWholeNumber s = parseWholeNumber(record.sText.view());
    const ParsedWholeNumber r = parseWholeNumber(record.rText.view());
    if (s.status == ParseStatus::outOfRange) {
        return ComputeFailure::sOutOfRange;
    }
    if (r.status == ParseStatus::outOfRange) {
        return ComputeFailure::rOutOfRange;
    }
    S = s.value;
    R = r.value;
    return ComputeFailure::none;
}

}  // namespace

ComputeFailure compute(CaptureRecord& record, const EnteredTexts& texts) {
    CaptureRecord scratch = record;
    scratch.sText.assign(texts.s);
    scratch.rText.assign(texts.r);
    for (int k = 0; k < kCaptureClasses; ++k) {
        scratch.observedText[k].assign(texts.observed[k]);
    }
    std::int16_t S = 0;
    std::int16_t R = 0;
    ComputeFailure failure = readWholeNumbers(scratch, S, R);
    if (failure == ComputeFailure::none) {
        failure = computeModel(scratch, S, R);
    }
    if (failure != ComputeFailure::none) {
        return failure;
    }
    for (int k = 0; k < kCaptureClasses; ++k) {
        showInto(scratch.estimateText[k], scratch.estimate[k], kEstimateWidth);
    }
    showInto(scratch.nText, scratch.populationSize, kPopulationWidth);
    showInto(scratch.seText, scratch.standardError, kPopulationWidth);
    record = scratch;
    return ComputeFailure::none;
}

}  // namespace vemol
