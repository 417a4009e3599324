#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/capture_record.h"

namespace vemol {

inline constexpr std::string_view kReportFileName = "vemolout.txt";

// Where a report failed; ok when it did not.
enum class ReportStep : std::uint8_t { ok, create, write, close };

struct ReportResult {
    ReportStep failedStep = ReportStep::ok;
    int osError = 0;  // errno of the failing call

    bool ok() const { return failedStep == ReportStep::ok; }
};

// Writes the 14-line report of record to "vemolout.txt" in the current directory.
ReportResult writeReport(const CaptureRecord& record);

// "Cannot write vemolout.txt: No space left on device" and the like.
std::string describeReportFailure(const ReportResult& result,
                                  std::string_view fileName = kReportFileName);

}  // namespace vemol
