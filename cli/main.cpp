#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <iostream>
#include <optional>
#include <string>

#include "cli/batch.h"
#include "cli/fit_cli.h"
#include "cli/report_command.h"
#include "core/system_io.h"

namespace {

constexpr int kUsageError = 2;

constexpr const char* kFooter =
    R"(Exit codes: 0 done; 1 some batch row has no result; 2 usage, file or input error.

Examples:
  vemol-cli batch examples/sample.csv
  printf 'S,R\n120,45\n3,5\n' | vemol-cli batch
  vemol-cli report 120 45 20 10 5 3 2 1 0 0
  vemol-cli report 3 -20000 1 2 3 4 5 6 7 8 --output vemolout.txt

Put -- before the texts of report when one begins with "-" and is no plain negative
number, as in: vemol-cli report -- '-$10' -20)";

constexpr const char* kBatchDescription =
    R"(Computes every (S, R) pair of a CSV file (or of standard input) and writes one CSV row
for each: S, R, the eight estimated frequencies, N, SE and an error column. The first two
fields of a record are S and R, further fields are ignored, quoted fields and blank lines
are allowed, and a first record whose first field is no number is a header. A malformed or
out-of-range S or R, or a pair the model has no result for, gives empty number fields and
the reason in the error column.)";

constexpr const char* kReportDescription =
    R"(Computes like the window's Compute and writes the bytes of its report file "vemolout.txt"
to standard output, or to FILE. The texts are UTF-8 and go into the report in
Windows-1252 (a character it lacks becomes "?"). Refused, with nothing written: a malformed
or out-of-range S or R, S or R longer than 9 characters, an observed text longer than 4
characters, or a pair the model has no result for.)";

int runBatchCommand(const std::string& path) {
    const bool fromStdin = path.empty() || path == "-";
    const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::cerr << "vemol-cli: " << vemol::fileFailure("open", path, errno) << '\n';
        return kUsageError;
    }
    std::string error;
    const int code =
        vemol::cli::runBatch(fd, fromStdin ? "standard input" : path, STDOUT_FILENO, error);
    if (!fromStdin) {
        ::close(fd);
    }
    if (!error.empty()) {
        std::cerr << "vemol-cli: " << error << '\n';
    }
    return code;
}

int runReportCommand(const vemol::cli::ReportEntries& entries,
                     const std::optional<std::string>& output) {
    std::string error;
    const int code = vemol::cli::runReport(entries, output, STDOUT_FILENO, error);
    if (!error.empty()) {
        std::cerr << "vemol-cli: " << error << '\n';
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app(
        "vemol-cli: population estimates from capture data, as the Vemol window computes "
        "them.",
        "vemol-cli");
    app.footer(kFooter);
    app.require_subcommand(1);

    std::string batchFile;
    CLI::App* batch = app.add_subcommand("batch", "Compute every (S, R) pair of a CSV file");
    batch->footer(kBatchDescription);
    batch->add_option("FILE", batchFile, "CSV input; standard input when absent or \"-\"");

    vemol::cli::ReportEntries entries;
    std::optional<std::string> output;
    CLI::App* report = app.add_subcommand("report", "Write the report file of one computation");
    report->footer(kReportDescription);
    report->add_option("S", entries.s, "total number of captures")->required();
    report->add_option("R", entries.r, "number of distinct individuals caught")->required();
    report->add_option("OBSERVED", entries.observed,
                       "up to 8 texts: the numbers of individuals caught 1 to 8 times");
    report->add_option("-o,--output", output, "write the report to FILE instead")
        ->type_name("FILE");

    vemol::cli::FitRequest fitRequest;
    CLI::App* fit = vemol::cli::addFitCommand(app, fitRequest);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : kUsageError;
    }
    if (batch->parsed()) {
        return runBatchCommand(batchFile);
    }
    if (fit->parsed()) {
        return vemol::cli::runFitCommand(fitRequest);
    }
    return runReportCommand(entries, output);
}
