#include "cli/batch.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failure.h"
#include "run_cli.h"

namespace vemol::cli {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::runCli;

const fs::path kFixtures = VEMOL_CLI_FIXTURES_DIR;

constexpr std::string_view kNoNumbers = ",,,,,,,,,,";

// The rows the batch should give for fixtures/batch-input.csv: S and R as the row shows them,
// then either the numbers (taken from the independent reference sample) or the error.
struct ExpectedRow {
    std::string sr;
    std::string numbers;
    std::string error;
};

std::string row(const ExpectedRow& r) {
    return r.sr +
           (r.error.empty() ? "," + r.numbers + "," : std::string(kNoNumbers) + "," + r.error) +
           "\n";
}

// Appended, not concatenated: GCC 12 reports a false -Wrestrict for the chain at -O3.
std::string quotedCsv(std::string_view text) {
    std::string result(1, '"');
    result += text;
    result += '"';
    return result;
}

std::string message(ComputeFailure failure) {
    return std::string(failureMessage(failure));
}

std::string expectedFixtureOutput() {
    using enum ComputeFailure;
    const std::string n12And3 =
        "0.5455,0.4463,0.3651,0.2988,0.2444,0.2000,0.1636,0.1339,3.6662,0.9978";
    const std::vector<ExpectedRow> rows = {
        // the header "S,R,site" gets no row
        {"120,45", "16.6387,10.4865,6.6092,4.1654,2.6253,1.6546,1.0428,0.6572,71.3887,8.1505", ""},
        {"3,-20000",
         "200010000.0000,2000400015000.0000,20007000750000000.0000,200100018000000000000.0000,"
         "2001300330000000000000000.0000,20016005251000000000000000000.0000,"
         "200190076520000000000000000000000.0000,2002201050300000000000000000000000000.0000,"
         "-1.9997,0.0141",
         ""},
        // two blank lines, then a CR LF line with a leading blank and a quoted R
        {" 12,3", n12And3, ""},
        {"$C,5", "1.8182,1.1570,0.7363,0.4685,0.2982,0.1897,0.1207,0.0768,7.8559,2.6556", ""},
        {"0,0", "0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000", ""},
        {"2,1", "0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.9999,0.0000", ""},
        {"1,5", "", message(sIsOne)},
        {"10001,10002", "", quotedCsv(message(qPlusOffsetIsZero))},
        {"3,5", "", message(negativeRadicand)},
        {"0,-19426", "", message(realOverflow)},
        {"-32768,1", "", quotedCsv(message(sMinusOneOutOfRange))},
        {"-2,32767", "", quotedCsv(message(sMinusROutOfRange))},
        {"40000,1", "", message(sOutOfRange)},
        {"12,-99999", "", message(rOutOfRange)},
        {"12x,1", "", "S is not a whole number."},
        {"12 ,1", "", "S is not a whole number."},
        {",1", "", "S is empty."},
        {"7,", "", "R is missing."},
        {"7,", "", "R is empty."},
        {"\"12,5\",3", "", "S is not a whole number."},
        {"\"1\"\"2\",3", "", "S is not a whole number."},
        {"12x,3", "", "A quoted field has text after its closing quote."},
        {"\"1\"\"2\",3", "", "The record has a quote inside an unquoted field."},
        {"12,3", n12And3, ""},  // further fields, quoted ones too, are ignored
        {"\"5,3\n\",", "", "A quoted field is not closed before the end of the input."},
    };
    std::string out(kBatchHeader);
    for (const ExpectedRow& r : rows) {
        out += row(r);
    }
    return out;
}

TEST(BatchTool, AnswersEveryRecordOfTheFixtureWithItsRow) {
    const CliRun run = runCli({"batch", (kFixtures / "batch-input.csv").string()});
    EXPECT_EQ(run.out, expectedFixtureOutput());
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 1);  // some rows failed
}

TEST(BatchTool, ReadsStandardInputAndExitsWithZeroWhenEveryRowComputed) {
    const std::string input = "S,R\r\n\"120\",45\r\n";
    const std::string expected =
        std::string(kBatchHeader) +
        "120,45,16.6387,10.4865,6.6092,4.1654,2.6253,1.6546,1.0428,0.6572,71.3887,8.1505,\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"batch"}, std::vector<std::string>{"batch", "-"}}) {
        const CliRun run = runCli(args, {.stdinBytes = input});
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.exitCode, 0);
    }
    const CliRun empty = runCli({"batch"});
    EXPECT_EQ(empty.out, kBatchHeader);
    EXPECT_EQ(empty.exitCode, 0);
}

TEST(BatchTool, UsageAndFileErrorsExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string errStart;
    };
    const Case cases[] = {
        {{"batch", "/nonexistent/input.csv"},
         "vemol-cli: Cannot open /nonexistent/input.csv: No such file or directory"},
        {{"batch", "/"}, "vemol-cli: Cannot read /: Is a directory"},
        {{"batch", "a.csv", "b.csv"}, "The following argument was not expected: b.csv"},
        {{"batch", "--frobnicate"}, "The following argument was not expected: --frobnicate"},
        {{}, "A subcommand is required"},
        {{"compute"}, "A subcommand is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
    }
}

TEST(BatchTool, FullOutputIsAFileError) {
    if (!test_support::fullDeviceWritable()) {
        GTEST_SKIP() << test_support::kNoFullDevice;
    }
    const CliRun run = runCli({"batch"}, {.stdinBytes = "120,45\n", .stdoutPath = "/dev/full"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "vemol-cli: Cannot write the output: No space left on device\n");
}

TEST(BatchTool, HelpShowsAnExample) {
    const CliRun run = runCli({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("vemol-cli batch examples/sample.csv"), std::string::npos);
    EXPECT_NE(run.out.find("vemol-cli report 120 45"), std::string::npos);
}

TEST(BatchTool, ShippedExampleComputesEveryRow) {
    const CliRun run = runCli({"batch", VEMOL_EXAMPLES_DIR "/sample.csv"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.err, "");
}

// Only a first record can be a header, and only when its first field is no number at all.
TEST(Batch, TakesOnlyAFirstNonNumberAsHeader) {
    struct Case {
        std::string_view input;
        bool headerSkipped;
        std::uint64_t rows;
    };
    const Case cases[] = {
        {"S,R\n12,3\n", true, 1},
        {"\"S\",R\n12,3\n", true, 1},
        {"\n\nsite a\n12,3\n", true, 1},
        {"12,3\nS,R\n", false, 2},  // a later non-number is an error row
        {"40000,1\n", false, 1},    // out of range is still a number
        {"\"S,R", false, 1},        // broken quoting is no header
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
        std::string out;
        const BatchCounts counts = runBatch(c.input, out);
        EXPECT_EQ(counts.headerSkipped, c.headerSkipped);
        EXPECT_EQ(counts.rows, c.rows);
        EXPECT_EQ(static_cast<std::uint64_t>(std::count(out.begin(), out.end(), '\n')), 1 + c.rows);
    }
}

// Reading and writing in blocks, with records cut between them, gives the rows of the whole.
TEST(Batch, StreamsFromAFileTheRowsOfTheWholeInput) {
    std::string input = "S,R\r\n";
    for (int i = 0; i < 30000; ++i) {
        input += std::to_string(i % 200 - 100) + ",\"" + std::to_string(i % 37 - 5) + "\"\r\n";
    }
    std::string whole;
    const BatchCounts counts = runBatch(input, whole);
    ASSERT_GT(input.size(), 3U * 64 * 1024);

    const test::TempDir dir;
    test::writeFile(dir.path() / "in.csv", input);
    const int in = ::open((dir.path() / "in.csv").c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open((dir.path() / "out.csv").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    std::string error;
    const int code = runBatch(in, "in.csv", out, error);
    ::close(in);
    ::close(out);
    EXPECT_EQ(code, counts.exitCode());
    EXPECT_EQ(error, "");
    EXPECT_EQ(test::readFile(dir.path() / "out.csv"), whole);
}

}  // namespace
}  // namespace vemol::cli
