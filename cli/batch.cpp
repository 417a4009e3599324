#include "cli/batch.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "core/enum_indexed_table.h"
#include "core/failure.h"
#include "core/field_limits.h"
#include "core/model.h"
#include "core/number_text.h"
#include "core/system_io.h"

namespace vemol::cli {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kNumberFields = kCaptureClasses + 2;
constexpr std::string_view kNoNumbers = ",,,,,,,,,,";

constexpr std::array<EnumText<CsvProblem>, 4> kCsvProblemMessages = {{
    {CsvProblem::none, ""},
    {CsvProblem::quoteInUnquotedField, "The record has a quote inside an unquoted field."},
    {CsvProblem::textAfterClosingQuote, "A quoted field has text after its closing quote."},
    {CsvProblem::unterminatedQuote, "A quoted field is not closed before the end of the input."},
}};
static_assert(textsSitAtTheirEnumIndex(kCsvProblemMessages, CsvProblem::unterminatedQuote));

struct FieldMessages {
    std::string_view empty;
    std::string_view malformed;
    ComputeFailure outOfRange;
};
constexpr FieldMessages kSMessages = {"S is empty.", "S is not a whole number.",
                                      ComputeFailure::sOutOfRange};
constexpr FieldMessages kRMessages = {"R is empty.", "R is not a whole number.",
                                      ComputeFailure::rOutOfRange};

// Reads a whole number strictly: "" when value holds it, otherwise why it does not.
std::string_view readWholeNumber(std::string_view field, const FieldMessages& messages,
                                 std::int16_t& value) {
    const ParsedWholeNumber parsed = parseWholeNumber(field);
    switch (parsed.status) {
        case ParseStatus::ok:
            value = parsed.value;
            return {};
        case ParseStatus::malformed:
            return field.empty() ? messages.empty : messages.malformed;
        case ParseStatus::outOfRange:
            return failureMessage(messages.outOfRange);
    }
    return messages.malformed;
}

// A field as CSV needs it: quoted, with quotes doubled, when it holds a comma, quote or line end.
void appendField(std::string& out, std::string_view field) {
    const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(field.begin(), field.end(), special)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

}  // namespace

Batch::Batch(std::string& out) : out_(out) {
    out_ += kBatchHeader;
}

void Batch::onRecord(const CsvRecord& record) {
    const std::string_view s = record.fields[0];
    const std::string_view r = record.fields.size() > 1 ? record.fields[1] : std::string_view{};
    if (firstRecord_) {
        firstRecord_ = false;
        if (record.problem == CsvProblem::none &&
            parseWholeNumber(s).status == ParseStatus::malformed) {
            counts_.headerSkipped = true;
            return;
        }
    }
    ++counts_.rows;
    appendField(out_, s);
    out_ += ',';
    appendField(out_, r);
    const std::string_view error = computeRow(record);
    if (!error.empty()) {
        ++counts_.failedRows;
        out_ += kNoNumbers;
    }
    out_ += ',';
    appendField(out_, error);
    out_ += '\n';
}

std::string_view Batch::computeRow(const CsvRecord& record) {
    if (record.problem != CsvProblem::none) {
        return kCsvProblemMessages[static_cast<std::size_t>(record.problem)].text;
    }
    std::int16_t S = 0;
    std::int16_t R = 0;
    if (const std::string_view e = readWholeNumber(record.fields[0], kSMessages, S); !e.empty()) {
        return e;
    }
    if (record.fields.size() < 2) {
        return "R is missing.";
    }
    if (const std::string_view e = readWholeNumber(record.fields[1], kRMessages, R); !e.empty()) {
        return e;
    }
    if (const ComputeFailure failure = computeModel(scratch_, S, R);
        failure != ComputeFailure::none) {
        return failureMessage(failure);
    }
    // Gathered first and appended at once: a row is short, and so are its numbers.
    std::array<char, kNumberFields*(1 + NumberText::kMaxBody)> numbers;
    char* end = numbers.data();
    const auto put = [&end](const NumberText& text) {
        *end++ = ',';
        end = std::copy(text.body().begin(), text.body().end(), end);
    };
    for (const Real& estimate : scratch_.estimate) {
        put(formatFixed(estimate, kEstimateWidth, kDisplayDecimals));
    }
    put(formatFixed(scratch_.populationSize, kPopulationWidth, kDisplayDecimals));
    put(formatFixed(scratch_.standardError, kPopulationWidth, kDisplayDecimals));
    out_.append(numbers.data(), end);
    return {};
}

BatchCounts runBatch(std::string_view input, std::string& out) {
    Batch batch(out);
    readCsv(input, [&batch](const CsvRecord& record) { batch.onRecord(record); });
    return batch.counts();
}

int runBatch(int inputFd, std::string_view inputName, int outputFd, std::string& error) {
    std::string out;
    out.reserve(2 * kBlockSize);
    Batch batch(out);
    CsvReader reader([&batch](const CsvRecord& record) { batch.onRecord(record); });
    std::vector<char> block(kBlockSize);
    for (;;) {
        const ssize_t got = ::read(inputFd, block.data(), block.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = fileFailure("read", inputName, errno);
            return 2;
        }
        if (got == 0) {
            break;
        }
        reader.feed({block.data(), static_cast<std::size_t>(got)});
        if (out.size() >= kBlockSize) {
            if (const int e = writeAll(outputFd, out); e != 0) {
                error = fileFailure("write", "the output", e);
                return 2;
            }
            out.clear();
        }
    }
    reader.finish();
    if (const int e = writeAll(outputFd, out); e != 0) {
        error = fileFailure("write", "the output", e);
        return 2;
    }
    return batch.counts().exitCode();
}

}  // namespace vemol::cli
