#include "cli/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemol::cli {
namespace {

struct Record {
    std::vector<std::string> fields;
    CsvProblem problem = CsvProblem::none;
    std::uint64_t cutFields = 0;
    bool plain = true;

    friend bool operator==(const Record&, const Record&) = default;
};

void PrintTo(const Record& r, std::ostream* os) {
    *os << "{";
    for (const std::string& f : r.fields) {
        *os << testing::PrintToString(f) << " ";
    }
    *os << "problem " << static_cast<int>(r.problem) << " cut " << r.cutFields << " plain "
        << r.plain << "}";
}

CsvReader::RecordHandler collectInto(std::vector<Record>& records) {
    return [&records](const CsvRecord& record) {
        records.push_back({{record.fields.begin(), record.fields.end()},
                           record.problem,
                           record.cutFields,
                           record.plain});
    };
}

// The input fed in the given pieces.
std::vector<Record> read(const std::vector<std::string_view>& pieces, CsvLimits limits) {
    std::vector<Record> records;
    CsvReader reader(collectInto(records), limits);
    for (const std::string_view piece : pieces) {
        reader.feed(piece);
    }
    reader.finish();
    return records;
}

struct Case {
    const char* name;
    std::string_view input;
    std::vector<Record> records;
    CsvLimits limits = {};
};

constexpr CsvLimits kTwoOf64 = {2, 64};

const std::string kLong(70, 'x');
const std::string kKept(64, 'x');
const std::string kLongFields = kLong + ",\"" + kLong + "\"\n";
const std::string kLongUnquotedFields = kLong + "," + kLong + ",x\n";
const std::string kKeptLine = kKept + "\n";

const std::vector<Case>& cases() {
    using enum CsvProblem;
    static const std::vector<Case> table = {
        {"byte-order mark skipped",
         "\xEF\xBB\xBF"
         "a,b\n",
         {{{"a", "b"}}}},
        {"byte-order mark alone", "\xEF\xBB\xBF", {}},
        {"start of a byte-order mark is data",
         "\xEF\xBB"
         "a\n",
         {{{"\xEF\xBB"
            "a"}}}},
        {"start of a byte-order mark at the end", "\xEF", {{{"\xEF"}}}},
        {"byte-order mark later is data",
         "a\n\xEF\xBB\xBF"
         "b",
         {{{"a"}},
          {{"\xEF\xBB\xBF"
            "b"}}}},
        {"fields after the second skipped",
         "a,b,c,\"d\ne\"\nf\n",
         {{{"a", "b"}, none, 0, false}, {{"f"}}},
         kTwoOf64},
        {"all fields kept by default", "a,b,c\n", {{{"a", "b", "c"}}}},
        {"long fields kept whole by default", kLongFields, {{{kLong, kLong}, none, 0, false}}},
        {"long fields cut", kLongFields, {{{kKept, kKept}, none, 0b11, false}}, kTwoOf64},
        {"long unquoted fields cut", kLongUnquotedFields, {{{kKept, kKept}, none, 0b11}}, kTwoOf64},
        {"a field of exactly the kept length", kKeptLine, {{{kKept}}}, kTwoOf64},
        {"empty input", "", {}},
        {"two records", "a,b\nc,d\n", {{{"a", "b"}}, {{"c", "d"}}}},
        {"no final line end", "a,b", {{{"a", "b"}}}},
        {"CR LF", "a,b\r\nc\r\n", {{{"a", "b"}}, {{"c"}}}},
        {"lone CR", "a\rb\r", {{{"a"}}, {{"b"}}}},
        {"blank lines are no records", "\n\r\n\na\n\n\n", {{{"a"}}}},
        {"blanks and empty fields are", " \n,\n1,\n", {{{" "}}, {{"", ""}}, {{"1", ""}}}},
        {"quoted comma and quotes",
         "\"x,y\",\"say \"\"hi\"\"\"\n",
         {{{"x,y", "say \"hi\""}, none, 0, false}}},
        {"quoted line ends", "\"a\r\nb\nc\",2\n", {{{"a\r\nb\nc", "2"}, none, 0, false}}},
        {"empty quoted field",
         "\"\"\n\"\",\"\"",
         {{{""}, none, 0, false}, {{"", ""}, none, 0, false}}},
        {"any bytes", std::string_view("\0\xff,\x80\n", 5), {{{std::string("\0\xff", 2), "\x80"}}}},
        {"quote in unquoted field",
         "a\"b,c\nd\n",
         {{{"a\"b", "c"}, quoteInUnquotedField, 0, false}, {{"d"}}}},
        {"text after closing quote",
         "\"a\"b,c\n",
         {{{"ab", "c"}, textAfterClosingQuote, 0, false}}},
        {"unterminated quote",
         "1,2\n\"abc\ndef,",
         {{{"1", "2"}}, {{"abc\ndef,"}, unterminatedQuote, 0, false}}},
        {"quote closed at the very end", "\"a\"", {{{"a"}, none, 0, false}}},
        {"a quote ends a line's plainness",
         "1,2,\"x\"\n3,4\n",
         {{{"1", "2"}, none, 0, false}, {{"3", "4"}}},
         kTwoOf64},
    };
    return table;
}

TEST(CsvReader, ReadsEachCaseWhole) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read({c.input}, c.limits), c.records);
    }
}

// A record, a CR LF or a doubled quote cut between two reads must read the same.
TEST(CsvReader, GivesTheSameRecordsWhereverTheInputIsCut) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
            SCOPED_TRACE(cut);
            EXPECT_EQ(read({c.input.substr(0, cut), c.input.substr(cut)}, c.limits), c.records);
        }
        std::vector<std::string_view> bytes;
        for (std::size_t i = 0; i < c.input.size(); ++i) {
            bytes.push_back(c.input.substr(i, 1));
        }
        EXPECT_EQ(read(bytes, c.limits), c.records);
    }
}

TEST(CsvReader, ReadCsvReadsAWholeInput) {
    std::vector<Record> records;
    readCsv("S,R\n1,2", collectInto(records));
    EXPECT_EQ(records, (std::vector<Record>{{{"S", "R"}}, {{"1", "2"}}}));
}

}  // namespace
}  // namespace vemol::cli
