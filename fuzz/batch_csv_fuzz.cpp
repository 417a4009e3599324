// The CSV reader and the batch over arbitrary input: every record, however it is cut into
// pieces, is read the same and keeps at most two fields of at most 64 bytes, and the batch
// answers each one (but a header without digits) with exactly one well-formed row that repeats
// its S and R, the same rows when every record goes through the reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/csv_reader.h"
#include "cli/string_sink.h"
#include "tests/support/csv_rows.h"

namespace {

using vemol::cli::CsvLimits;
using vemol::cli::CsvProblem;
using vemol::cli::CsvReader;
using vemol::cli::CsvRecord;

constexpr std::size_t kRowFields = 13;  // S, R, eight estimates, N, SE, error
constexpr std::size_t kNumberFields = 10;

struct OwnedRecord {
    std::vector<std::string> fields;
    CsvProblem problem = CsvProblem::none;
    std::uint64_t cutFields = 0;
    bool plain = false;

    friend bool operator==(const OwnedRecord&, const OwnedRecord&) = default;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "batch CSV: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok) {
        fail(what);
    }
}

// Every record of input, fed whole (piece 0) or in pieces of `piece` bytes.
std::vector<OwnedRecord> readRecords(std::string_view input, std::size_t piece, CsvLimits limits) {
    std::vector<OwnedRecord> records;
    CsvReader reader(
        [&records, limits](const CsvRecord& record) {
            check(!record.fields.empty(), "a record without fields");
            check(record.fields.size() <= limits.fields, "more fields kept than the limit");
            for (const std::string_view field : record.fields) {
                check(field.size() <= limits.length, "a field kept longer than the limit");
                check(!record.plain || field.find_first_of(",\"\r\n") == std::string_view::npos,
                      "a plain record with a field that needs quotes");
            }
            records.push_back({{record.fields.begin(), record.fields.end()},
                               record.problem,
                               record.cutFields,
                               record.plain});
        },
        limits);
    if (piece == 0) {
        reader.feed(input);
    } else {
        for (std::size_t at = 0; at < input.size(); at += piece) {
            reader.feed(input.substr(at, piece));
        }
    }
    reader.finish();
    return records;
}

// The batch's rows with every record read by the CSV reader: in pieces of one byte, no line is
// whole in a piece to be answered straight from the bytes.
std::string batchFedByteByByte(std::string_view input) {
    std::string out;
    vemol::cli::StringSink sink(out);
    const auto batch = std::make_unique<vemol::cli::Batch>(sink);
    for (std::size_t at = 0; at < input.size(); ++at) {
        batch->feed(input.substr(at, 1));
    }
    batch->endInput();
    batch->finish();
    return out;
}

bool holdsDigit(const std::string& field) {
    return field.find_first_of("0123456789") != std::string::npos;
}

void checkRow(const std::vector<std::string>& row, const OwnedRecord& record,
              std::uint64_t& failedRows) {
    check(row.size() == kRowFields, "a row without 13 fields");
    check(row[0] == record.fields[0], "S is not repeated as read");
    check(row[1] == (record.fields.size() > 1 ? record.fields[1] : ""),
          "R is not repeated as read");
    const std::string& error = row[kRowFields - 1];
    check(record.cutFields == 0 || !error.empty(), "a cut field computed");
    std::size_t numbers = 0;
    for (std::size_t i = 2; i < 2 + kNumberFields; ++i) {
        const std::string& field = row[i];
        numbers += field.empty() ? 0 : 1;
        check(field.find(' ') == std::string::npos, "a number field with a blank");
    }
    check(error.empty() ? numbers == kNumberFields : numbers == 0,
          "a row with both numbers and an error, or neither");
    failedRows += error.empty() ? 0 : 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // Whole and with the batch's limits, which keep a prefix of each of the first fields.
    const std::vector<OwnedRecord> whole = readRecords(input, 0, {});
    const std::vector<OwnedRecord> records = readRecords(input, 0, vemol::cli::kBatchLimits);
    check(whole.size() == records.size(), "the limits change the records");
    for (std::size_t i = 0; i < whole.size(); ++i) {
        check(whole[i].fields[0].starts_with(records[i].fields[0]), "a kept field is no prefix");
    }
    for (const CsvLimits limits : {CsvLimits{}, vemol::cli::kBatchLimits}) {
        const std::vector<OwnedRecord>& expected = limits.fields == 2 ? records : whole;
        check(readRecords(input, 1, limits) == expected, "records differ when fed byte by byte");
        check(readRecords(input, 1 + size % 13, limits) == expected,
              "records differ when fed in pieces");
    }
    std::vector<OwnedRecord> fromReadCsv;
    vemol::cli::readCsv(input, [&fromReadCsv](const CsvRecord& record) {
        fromReadCsv.push_back({{record.fields.begin(), record.fields.end()},
                               record.problem,
                               record.cutFields,
                               record.plain});
    });
    check(fromReadCsv == whole, "readCsv differs from CsvReader");

    std::string out;
    const vemol::cli::BatchCounts counts = vemol::cli::runBatch(input, out);
    check(out.starts_with(vemol::cli::kBatchHeader), "no header row");
    check(batchFedByteByByte(input) == out, "rows differ when no line lies whole in a piece");
    const std::size_t skipped = counts.headerSkipped ? 1 : 0;
    if (counts.headerSkipped) {
        const OwnedRecord& header = records.front();
        check(header.problem == CsvProblem::none && header.cutFields == 0,
              "a broken or cut first record taken as a header");
        for (const std::string& field : header.fields) {
            check(!holdsDigit(field), "a first record with a digit taken as a header");
        }
    }
    check(counts.rows + skipped == records.size(), "not one row for every record");

    bool wellFormed = true;
    const std::vector<std::vector<std::string>> rows =
        vemol::test_support::splitCsvRows(out, &wellFormed);
    check(wellFormed, "a row that is not clean CSV");
    check(rows.size() == counts.rows + 1, "the output does not read back as header and rows");
    std::uint64_t failedRows = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        checkRow(rows[i], records[i - 1 + skipped], failedRows);
    }
    check(failedRows == counts.failedRows, "failed rows miscounted");
    return 0;
}
