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

// How much of a record is kept: its first `fields` fields, of each its first `length` bytes. The
// rest is read past without being stored, so that with limits the memory a record takes is
// bounded whatever the input holds. By default everything is kept.
struct CsvLimits {
    std::size_t fields = SIZE_MAX;
    std::size_t length = SIZE_MAX;
};

// One record of the input. The views are valid only while the handler runs.
struct CsvRecord {
    std::span<const std::string_view> fields;  // the kept ones; never empty
    CsvProblem problem = CsvProblem::none;
    std::uint64_t cutFields = 0;  // bit i: field i was longer than the kept length
    // No field holds a comma, quote or line end, as none was quoted and none holds a stray quote.
    bool plain = false;

    bool cut(std::size_t field) const { return field < 64 && ((cutFields >> field) & 1) != 0; }
};

// Reads CSV as RFC 4180 has it, with a comma between fields, and hands over every record in
// order, each exactly once:
// - A field is either unquoted, or quoted in double quotes, inside which a doubled quote stands
//   for one quote and commas, CR and LF are ordinary characters.
// - Outside quotes CR LF, LF and a lone CR each end a record. A line with no characters at all is
//   no record, so blank lines are skipped; a line holding only blanks or "" is a record.
// - A UTF-8 byte-order mark at the very start of the input is skipped.
// - Any other bytes are taken as they are; quoting errors are marked on the record, never fatal.
// The input may be fed in pieces cut anywhere: the records are the same as for the whole.
class CsvReader {
public:
    using RecordHandler = std::function<void(const CsvRecord&)>;

    explicit CsvReader(RecordHandler onRecord, CsvLimits limits = {});

    void feed(std::string_view bytes);
    // As feed, but stops after the first record (or blank line) that ends in the bytes: how many
    // of them it read. A caller may read the lines after it in its own way while the reader is
    // atRecordStart.
    std::size_t feedRecord(std::string_view bytes);
    // Past the input's start and between records: the next byte begins a line.
    bool atRecordStart() const { return pastInputStart_ && state_ == State::lineStart; }
    // The end of the input: a last record without a line end is handed over now.
    void finish();

private:
    enum class State : std::uint8_t { lineStart, fieldStart, unquoted, quoted, quoteInQuoted };

    std::size_t scan(std::string_view bytes);
    const char* readPlainRecord(const char* at, const char* end);
    void keep(const char* bytes, std::size_t count);
    bool takeSeparator(char c);
    void markProblem(CsvProblem problem);
    void endField();
    void endRecord();

    RecordHandler onRecord_;
    CsvLimits limits_;
    State state_ = State::lineStart;
    std::size_t byteOrderMarkSeen_ = 0;  // bytes of it matched so far at the input's start
    bool pastInputStart_ = false;
    CsvProblem problem_ = CsvProblem::none;
    bool quoteSeen_ = false;
    std::size_t field_ = 0;       // the index of the field being read
    std::size_t fieldStart_ = 0;  // where its kept part begins in text_
    std::uint64_t cutFields_ = 0;
    std::string text_;                    // the kept fields of the record, one after another,
    std::size_t used_ = 0;                // in its first used_ bytes
    std::vector<std::size_t> fieldEnds_;  // where each kept field ends in text_
    std::vector<std::string_view> fields_;
};

// Reads a whole input at once.
void readCsv(std::string_view input, const CsvReader::RecordHandler& onRecord,
             CsvLimits limits = {});

}  // namespace vemol::cli
