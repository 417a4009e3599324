// vemol-sweep: computes and formats every (S, R) pair of a range of S and prints the counts of
// each outcome and one checksum over every display text, to compare builds and machines.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench/sweep/sweep.h"

namespace {

using vemol::ComputeFailure;

// The model's failures (the sweep reads no text, so no text is out of range).
constexpr std::array<ComputeFailure, 6> kModelFailures = {
    ComputeFailure::sMinusOneOutOfRange,
    ComputeFailure::sMinusROutOfRange,
    ComputeFailure::sIsOne,
    ComputeFailure::qPlusOffsetIsZero,
    ComputeFailure::realOverflow,
    ComputeFailure::negativeRadicand,
};

// The counts summed per failure kind, kinds in the order they first name a failure.
std::vector<std::pair<std::string_view, std::uint64_t>> countsByKind(
    const vemol::SweepCounts& counts) {
    std::vector<std::pair<std::string_view, std::uint64_t>> kinds;
    for (const ComputeFailure failure : kModelFailures) {
        const std::string_view kind = vemol::failureKind(failure);
        auto it = std::find_if(kinds.begin(), kinds.end(),
                               [&](const auto& entry) { return entry.first == kind; });
        if (it == kinds.end()) {
            kinds.emplace_back(kind, counts[failure]);
        } else {
            it->second += counts[failure];
        }
    }
    return kinds;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Computes and formats every (S, R) pair with S in a range and R from -32768 to 32767, "
        "and prints how many pairs computed, how many failed of each kind, and a checksum over "
        "every display text.\n\nExample: vemol-sweep --s-min 100 --s-max 199 --jobs 4"};
    std::int32_t sMin = vemol::kWholeNumberMin;
    std::int32_t sMax = vemol::kWholeNumberMax;
    unsigned jobs = std::max(std::thread::hardware_concurrency(), 1u);
    app.add_option("--s-min", sMin, "smallest S")
        ->check(CLI::Range(vemol::kWholeNumberMin, vemol::kWholeNumberMax));
    app.add_option("--s-max", sMax, "largest S")
        ->check(CLI::Range(vemol::kWholeNumberMin, vemol::kWholeNumberMax));
    app.add_option("--jobs", jobs, "threads (default: every core)")->check(CLI::Range(1u, 4096u));
    CLI11_PARSE(app, argc, argv);
    if (sMin > sMax) {
        std::fprintf(stderr, "vemol-sweep: --s-min %d is above --s-max %d\n", sMin, sMax);
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const vemol::SweepResult result = vemol::sweep(sMin, sMax, jobs);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    // The time first, so that the checksum stays the last line even with both streams together.
    std::fprintf(stderr, "%.1f s on %u threads\n", elapsed.count(), jobs);
    const std::uint64_t pairs = static_cast<std::uint64_t>(sMax - sMin + 1) << 16;
    std::printf("S %d..%d, R %d..%d: %" PRIu64 " pairs\n", sMin, sMax, vemol::kWholeNumberMin,
                vemol::kWholeNumberMax, pairs);
    std::printf("computed %" PRIu64 "\n", result.counts[ComputeFailure::none]);
    for (const auto& [kind, count] : countsByKind(result.counts)) {
        std::printf("%.*s %" PRIu64 "\n", static_cast<int>(kind.size()), kind.data(), count);
    }
    std::printf("checksum %016" PRIx64 "\n", result.checksum);
    return 0;
}
