#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/csv_reader.h"
#include "core/capture_record.h"

namespace vemol::cli {

inline constexpr std::string_view kBatchHeader =
    "S,R,estimate1,estimate2,estimate3,estimate4,estimate5,estimate6,estimate7,estimate8,N,SE,"
    "error\n";

struct BatchCounts {
    std::uint64_t rows = 0;  // one for every record but a header
    std::uint64_t failedRows = 0;
    bool headerSkipped = false;

    int exitCode() const { return failedRows == 0 ? 0 : 1; }
};

// Answers every CSV record with one row appended to `out`, after the header row, except a first
// record whose first field is no number at all: that is a header and gets none. The first two
// fields are S and R, as the row repeats them; the rest are ignored. A row holds the eight
// estimates, N and SE as formatFixed texts with 4 decimals and no leading blanks, or empty number
// fields and the reason in `error` when S or R is malformed or out of range, the record's
// quoting is broken, or the model has no result. The caller drains `out` whenever it likes.
class Batch {
public:
    explicit Batch(std::string& out);

    void onRecord(const CsvRecord& record);
    const BatchCounts& counts() const { return counts_; }

private:
    // Appends the ten number fields and returns "", or returns why there are none.
    std::string_view computeRow(const CsvRecord& record);

    std::string& out_;
    BatchCounts counts_;
    bool firstRecord_ = true;
    CaptureRecord scratch_;
};

// The whole input at once; the rows are appended to out.
BatchCounts runBatch(std::string_view input, std::string& out);

// `vemol-cli batch`: reads inputFd to its end and writes the rows to outputFd as they come.
// Returns the exit code: 0 when every row computed, 1 when some row failed, 2 when reading or
// writing failed, with the reason in error.
int runBatch(int inputFd, std::string_view inputName, int outputFd, std::string& error);

}  // namespace vemol::cli
