#include "cli/csv_reader.h"

#include <utility>

namespace vemol::cli {
namespace {

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// The length of the run of ordinary characters of an unquoted field at the start of bytes.
std::size_t unquotedRun(std::string_view bytes) {
    std::size_t n = 0;
    while (n < bytes.size() && bytes[n] != ',' && bytes[n] != '"' && !isLineEnd(bytes[n])) {
        ++n;
    }
    return n;
}

}  // namespace

CsvReader::CsvReader(RecordHandler onRecord) : onRecord_(std::move(onRecord)) {}

void CsvReader::feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        switch (state_) {
            case State::lineStart:
                if (isLineEnd(c)) {
                    break;  // a blank line, or the LF of a CR LF
                }
                state_ = State::fieldStart;
                [[fallthrough]];
            case State::fieldStart:
                if (c == '"') {
                    state_ = State::quoted;
                    break;
                }
                state_ = State::unquoted;
                [[fallthrough]];
            case State::unquoted:
                if (c == ',') {
                    endField();
                    state_ = State::fieldStart;
                } else if (isLineEnd(c)) {
                    endField();
                    endRecord();
                } else if (c == '"') {
                    if (problem_ == CsvProblem::none) {
                        problem_ = CsvProblem::quoteInUnquotedField;
                    }
                    text_ += c;
                } else {
                    const std::size_t run = unquotedRun(bytes.substr(i));
                    text_.append(bytes.substr(i, run));
                    i += run - 1;
                }
                break;
            case State::quoted:
                if (c == '"') {
                    state_ = State::quoteInQuoted;
                } else {
                    text_ += c;
                }
                break;
            case State::quoteInQuoted:
                if (c == '"') {
                    text_ += c;
                    state_ = State::quoted;
                } else if (c == ',') {
                    endField();
                    state_ = State::fieldStart;
                } else if (isLineEnd(c)) {
                    endField();
                    endRecord();
                } else {
                    if (problem_ == CsvProblem::none) {
                        problem_ = CsvProblem::textAfterClosingQuote;
                    }
                    text_ += c;
                    state_ = State::unquoted;
                }
                break;
        }
    }
}

void CsvReader::finish() {
    if (state_ == State::lineStart) {
        return;
    }
    if (state_ == State::quoted) {
        problem_ = CsvProblem::unterminatedQuote;
    }
    endField();
    endRecord();
}

void CsvReader::endField() {
    fieldEnds_.push_back(text_.size());
}

void CsvReader::endRecord() {
    fields_.clear();
    std::size_t start = 0;
    for (const std::size_t end : fieldEnds_) {
        fields_.emplace_back(text_.data() + start, end - start);
        start = end;
    }
    onRecord_(CsvRecord{fields_, problem_});
    text_.clear();
    fieldEnds_.clear();
    problem_ = CsvProblem::none;
    state_ = State::lineStart;
}

void readCsv(std::string_view input, const CsvReader::RecordHandler& onRecord) {
    CsvReader reader(onRecord);
    reader.feed(input);
    reader.finish();
}

}  // namespace vemol::cli
