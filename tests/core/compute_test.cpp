#include "core/compute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/number_text.h"
#include "tests/support/reference_vectors.h"

namespace vemol {
namespace {

std::string trimmed(std::string_view text) {
    return std::string(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

// Every row of the independent implementation's sample: the ten texts, or the kind of failure.
TEST(ComputeVectors, AgreeWithIndependentImplementation) {
    const auto rows = test_support::readReferenceRows(VEMOL_VECTORS_DIR "/compute-sample.csv");
    ASSERT_EQ(rows.size(), 1030u) << "missing or cut compute-sample.csv";
    for (const std::vector<std::string>& f : rows) {
        ASSERT_EQ(f.size(), 13u);
        CaptureRecord record;
        const ComputeFailure failure = compute(record, {f[0], f[1], {}});
        SCOPED_TRACE("S=" + f[0] + " R=" + f[1]);
        EXPECT_EQ(std::string(failureKind(failure)), f[12]);
        if (failure != ComputeFailure::none) {
            continue;
        }
        for (int k = 0; k < kCaptureClasses; ++k) {
            EXPECT_EQ(trimmed(record.estimateText[k].view()), f[2 + k]) << "estimate " << k + 1;
        }
        EXPECT_EQ(trimmed(record.nText.view()), f[10]) << "N";
        EXPECT_EQ(trimmed(record.seText.view()), f[11]) << "SE";
    }
}

}  // namespace
}  // namespace vemol
