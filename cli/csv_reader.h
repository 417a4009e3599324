#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vemol::cli {

// What was wrong with a record's quoting; its fields are read as well as they can be anyway.
enum class CsvProblem : std::uint8_t {
    none,
    quoteInUnquotedField,   // a" b: the quote is kept as a character
    textAfterClosingQuote,  // "a"b: the text is kept after the quoted part
    unterminatedQuote,      // the input ends inside a quoted field
};

// One record of the input. The views are valid only while the handler runs.
struct CsvRecord {
    std::span<const std::string_view> fields;  // never empty
    CsvProblem problem = CsvProblem::none;
};

// Reads CSV as RFC 4180 has it, with a comma between fields, and hands over every record in
// order, each exactly once:
// - A field is either unquoted, or quoted in double quotes, inside which a doubled quote stands
//   for one quote and commas, CR and LF are ordinary characters.
// - Outside quotes CR LF, LF and a lone CR each end a record. A line with no characters at all is
//   no record, so blank lines are skipped; a line holding only blanks or "" is a record.
// - Any bytes are taken as they are; quoting errors are marked on the record, never fatal.
// The input may be fed in pieces cut anywhere: the records are the same as for the whole.
class CsvReader {
public:
    using RecordHandler = std::function<void(const CsvRecord&)>;

    explicit CsvReader(RecordHandler onRecord);

    void feed(std::string_view bytes);
    // The end of the input: a last record without a line end is handed over now.
    void finish();

private:
    enum class State : std::uint8_t { lineStart, fieldStart, unquoted, quoted, quoteInQuoted };

    void endField();
    void endRecord();

    RecordHandler onRecord_;
    State state_ = State::lineStart;
    CsvProblem problem_ = CsvProblem::none;
    std::string text_;                    // the current record's fields, one after another
    std::vector<std::size_t> fieldEnds_;  // where each field ends in text_
    std::vector<std::string_view> fields_;
};

// Reads a whole input at once.
void readCsv(std::string_view input, const CsvReader::RecordHandler& onRecord);

}  // namespace vemol::cli
