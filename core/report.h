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

// Writes the report to the file `name` (null-terminated; a relative name is taken from
// directoryFd, which may be AT_FDCWD). The file is created or truncated; when writing or closing
// fails after that, the partial report is removed so that no cut report is left behind, and when
// creating fails an existing file stays as it was.
ReportResult writeReport(const CaptureRecord& record, int directoryFd, const char* name);

// Writes the report to fd, which stays open and is never truncated or removed (standard output).
// A failure of the last block shows as the close step.
ReportResult writeReportToFd(const CaptureRecord& record, int fd);

// "Cannot write vemolout.txt: No space left on device" and the like.
std::string describeReportFailure(const ReportResult& result,
                                  std::string_view fileName = kReportFileName);

}  // namespace vemol
