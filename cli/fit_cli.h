#pragma once

#include <CLI/CLI.hpp>

#include "cli/fit_command.h"

namespace vemol::cli {

// Adds `fit` with its options, which fill request.
CLI::App* addFitCommand(CLI::App& app, FitRequest& request);

// Runs a parsed `fit`: writes the output to standard output, a failure to standard error.
int runFitCommand(const FitRequest& request);

}  // namespace vemol::cli
