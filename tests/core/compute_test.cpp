#include "core/compute.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/number_text.h"

namespace vemol {
namespace {

std::vector<std::string> splitCsvLine(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ',')) {
        fields.push_back(field);
    }
    if (!line.empty() && line.back() == ',') {
        fields.emplace_back();
    }
    return fields;
}

std::string trimmed(std::string_view text) {
    return std::string(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

// Every row of the independent implementation's sample: the ten texts, or the kind of failure.
TEST(ComputeVectors, AgreeWithIndependentImplementation) {
    std::ifstream in(VEMOL_VECTORS_DIR "/compute-sample.csv");
    ASSERT_TRUE(in) << "missing compute-sample.csv";
    std::string line;
    std::getline(in, line);
    int rows = 0;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = splitCsvLine(line);
        ASSERT_EQ(f.size(), 13u) << line;
        CaptureRecord record;
        const ComputeFailure failure = compute(record, {f[0], f[1], {}});
        ++rows;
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
    EXPECT_EQ(rows, 1030);
}

}  // namespace
}  // namespace vemol
