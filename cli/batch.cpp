#include "cli/batch.h"

#include <sys/stat.h>

#if defined(_WIN32)
#include <windows.h>
// After windows.h.
#include <io.h>
#endif

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "cli/number_field.h"
#include "core/enum_indexed_table.h"
#include "core/failure.h"
#include "core/field_limits.h"
#include "core/model.h"
#include "core/number_text.h"

namespace vemol::cli {
namespace {

constexpr std::size_t kReadSize = 256 * 1024;
constexpr std::string_view kNoNumbers = ",,,,,,,,,,";

constexpr std::array<EnumText<CsvProblem>, 4> kCsvProblemMessages = {{
    {CsvProblem::none, ""},
    {CsvProblem::quoteInUnquotedField, "The record has a quote inside an unquoted field."},
    {CsvProblem::textAfterClosingQuote, "A quoted field has text after its closing quote."},
    {CsvProblem::unterminatedQuote, "A quoted field is not closed before the end of the input."},
}};
static_assert(textsSitAtTheirEnumIndex(kCsvProblemMessages, CsvProblem::unterminatedQuote));

bool needsQuotes(std::string_view field) {
    return std::any_of(field.begin(), field.end(),
                       [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

bool holdsDigit(std::string_view field) {
    return std::any_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number, in range or not: "$A" holds no decimal digit and is one.
bool isNumber(std::string_view field) {
    const NumberRefusal refusal = readStrictWholeNumber(field).refusal;
    return refusal == NumberRefusal::none || refusal == NumberRefusal::outOfRange;
}

// Reads S or R; "" with value set, or the reason.
std::string_view readField(const CsvRecord& record, std::size_t index, NumberField field,
                           std::int16_t& value) {
    if (record.cut(index)) {
        return refusalMessage(field, NumberRefusal::tooLong);
    }
    const StrictWholeNumber number = readStrictWholeNumber(record.fields[index]);
    value = number.value;
    return number.refusal == NumberRefusal::none ? std::string_view{}
                                                 : refusalMessage(field, number.refusal);
}

class StringSink final : public ByteSink {
public:
    explicit StringSink(std::string& out) : out_(out) {}
    int write(std::span<const char> bytes) override {
        out_.append(bytes.data(), bytes.size());
        return 0;
    }

private:
    std::string& out_;
};

// Whether the output is the very file being read, which would grow as long as it is read.
#if defined(_WIN32)
// Windows's C library gives every file the inode 0: the system's file index tells them apart.
bool diskFileOf(int fd, BY_HANDLE_FILE_INFORMATION& information) {
    HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle, &information);
}

bool outputIsInput(int inputFd, int outputFd) {
    BY_HANDLE_FILE_INFORMATION in = {};
    BY_HANDLE_FILE_INFORMATION out = {};
    return diskFileOf(inputFd, in) && diskFileOf(outputFd, out) &&
           in.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
           in.nFileIndexHigh == out.nFileIndexHigh && in.nFileIndexLow == out.nFileIndexLow;
}
#else
bool outputIsInput(int inputFd, int outputFd) {
    struct stat in = {};
    struct stat out = {};
    return ::fstat(inputFd, &in) == 0 && ::fstat(outputFd, &out) == 0 && S_ISREG(out.st_mode) &&
           in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}
#endif

}  // namespace

bool isHeader(const CsvRecord& record) {
    if (record.problem != CsvProblem::none) {
        return false;
    }
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        if (record.cut(i) || holdsDigit(record.fields[i]) || isNumber(record.fields[i])) {
            return false;
        }
    }
    return true;
}

Batch::Batch(ByteSink& out) : out_(out) {
    append(kBatchHeader);
}

void Batch::onRecord(const CsvRecord& record) {
    if (error_ != 0) {
        return;
    }
    if (std::exchange(firstRecord_, false) && isHeader(record)) {
        counts_.headerSkipped = true;
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            header_ += i == 0 ? "" : ",";
            header_ += record.fields[i];
        }
        return;
    }
    ++counts_.rows;
    appendSAndR(record);
    if (const std::string_view error = computeRow(record); !error.empty()) {
        ++counts_.failedRows;
        append(kNoNumbers);
        buffer_[used_++] = ',';
        appendField(error);
    } else {
        buffer_[used_++] = ',';  // no error
    }
    buffer_[used_++] = '\n';
    if (used_ >= kBlockSize) {
        drain();
    }
}

std::string_view Batch::computeRow(const CsvRecord& record) {
    if (record.problem != CsvProblem::none) {
        return kCsvProblemMessages[static_cast<std::size_t>(record.problem)].text;
    }
    std::int16_t S = 0;
    std::int16_t R = 0;
    if (const std::string_view e = readField(record, 0, NumberField::s, S); !e.empty()) {
        return e;
    }
    if (record.fields.size() < 2) {
        return "R is missing.";
    }
    if (const std::string_view e = readField(record, 1, NumberField::r, R); !e.empty()) {
        return e;
    }
    if (const ComputeFailure failure = computeModel(scratch_, S, R);
        failure != ComputeFailure::none) {
        return failureMessage(failure);
    }
    // Written straight into the buffer, with width 0: the texts of the window without their
    // leading blanks. A local cursor, since a store through the buffer could change a member.
    char* out = buffer_.data() + used_;
    const auto put = [&out](Real value) {
        *out++ = ',';
        out += formatFixedInto({out, NumberText::kMaxBody}, value, 0, kDisplayDecimals);
    };
    for (const Real& estimate : scratch_.estimate) {
        put(estimate);
    }
    put(scratch_.populationSize);
    put(scratch_.standardError);
    used_ = static_cast<std::size_t>(out - buffer_.data());
    return {};
}

// A row is at most kLongestRow bytes, and the buffer is drained after any row that reaches
// kBlockSize, so every append fits.
void Batch::append(std::string_view bytes) {
    char* out = buffer_.data() + used_;
    for (const char c : bytes) {  // most are a few bytes: a call of memcpy costs more
        *out++ = c;
    }
    used_ += bytes.size();
}

// S and R as the row repeats them; a plain record's fields need no quotes.
void Batch::appendSAndR(const CsvRecord& record) {
    const std::string_view r = record.fields.size() > 1 ? record.fields[1] : std::string_view{};
    if (record.plain) {
        append(record.fields[0]);
        buffer_[used_++] = ',';
        append(r);
        return;
    }
    appendField(record.fields[0]);
    buffer_[used_++] = ',';
    appendField(r);
}

// A field as CSV needs it: quoted, with quotes doubled, when it holds a comma, quote or line end.
void Batch::appendField(std::string_view field) {
    if (!needsQuotes(field)) {
        append(field);
        return;
    }
    buffer_[used_++] = '"';
    for (const char c : field) {
        if (c == '"') {
            buffer_[used_++] = '"';
        }
        buffer_[used_++] = c;
    }
    buffer_[used_++] = '"';
}

void Batch::drain() {
    if (error_ == 0 && used_ > 0) {
        error_ = out_.write({buffer_.data(), used_});
    }
    used_ = 0;
}

int Batch::finish() {
    drain();
    return error_;
}

BatchCounts runBatch(std::string_view input, std::string& out) {
    StringSink sink(out);
    const auto batch = std::make_unique<Batch>(sink);
    readCsv(
        input, [&batch](const CsvRecord& record) { batch->onRecord(record); }, kBatchLimits);
    batch->finish();
    return batch->counts();
}

int runBatch(int inputFd, std::string_view inputName, int outputFd, std::string& error,
             std::string& header) {
    if (outputIsInput(inputFd, outputFd)) {
        error = fileFailure("write the output into", inputName, "It is the input");
        return 2;
    }
    FdSink sink(outputFd);
    const auto batch = std::make_unique<Batch>(sink);
    CsvReader reader([&batch](const CsvRecord& record) { batch->onRecord(record); }, kBatchLimits);
    std::vector<char> block(kReadSize);
    for (;;) {
        int osError = 0;
        const long got = readSome(inputFd, block, osError);
        if (got < 0) {
            batch->finish();
            error = fileFailure("read", inputName, osError);
            return 2;
        }
        if (got == 0) {
            break;
        }
        reader.feed({block.data(), static_cast<std::size_t>(got)});
        if (batch->error() != 0) {
            break;
        }
    }
    reader.finish();
    if (const int e = batch->finish(); e != 0) {
        error = fileFailure("write", "the output", e);
        return 2;
    }
    header = batch->header();
    return batch->counts().exitCode();
}

int runBatch(int inputFd, std::string_view inputName, int outputFd, std::string& error) {
    std::string header;
    return runBatch(inputFd, inputName, outputFd, error, header);
}

}  // namespace vemol::cli
