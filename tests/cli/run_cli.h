#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/files.h"

namespace vemol::cli::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct CliOptions {
    std::string_view stdinBytes = {};
    std::filesystem::path cwd = {};         // the test's own when empty
    std::filesystem::path stdoutPath = {};  // appended to; collected into CliRun::out when empty
};

// Runs the real vemol-cli with args and collects what it wrote.
CliRun runCli(const std::vector<std::string>& args, const CliOptions& options = {});

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

}  // namespace vemol::cli::test
