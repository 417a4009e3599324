#include "bench/sweep/sweep.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>

#include "bench/sweep/fnv1a.h"
#include "bench/sweep/pair_texts.h"

namespace vemol {

SweepCounts& SweepCounts::operator+=(const SweepCounts& other) {
    for (std::size_t i = 0; i < kOutcomes; ++i) {
        byOutcome[i] += other.byOutcome[i];
    }
    return *this;
}

std::uint64_t hashOfS(std::int16_t S, SweepCounts& counts) {
    CaptureRecord scratch;
    PairTexts pair;
    Fnv1a64 hash;
    for (std::int32_t R = kWholeNumberMin; R <= kWholeNumberMax; ++R) {
        computePairTexts(scratch, S, static_cast<std::int16_t>(R), pair);
        hashPairTexts(hash, pair);
        ++counts[pair.failure];
    }
    return hash.value();
}

SweepResult sweep(std::int32_t sMin, std::int32_t sMax, unsigned jobs) {
    SweepResult result;
    if (sMin > sMax) {
        return result;
    }
    const auto count = static_cast<std::size_t>(sMax - sMin + 1);
    result.hashOfEachS.resize(count);

    // S values are handed out one at a time: failing pairs are cheap, so some S take far less.
    std::atomic<std::size_t> next{0};
    std::vector<SweepCounts> countsOfJob(std::max(jobs, 1u));
    auto work = [&](SweepCounts& counts) {
        for (std::size_t i = next++; i < count; i = next++) {
            result.hashOfEachS[i] =
                hashOfS(static_cast<std::int16_t>(sMin + static_cast<std::int32_t>(i)), counts);
        }
    };
    {
        std::vector<std::jthread> threads;
        for (SweepCounts& counts : countsOfJob) {
            threads.emplace_back(work, std::ref(counts));
        }
    }

    Fnv1a64 checksum;
    for (std::uint64_t h : result.hashOfEachS) {
        checksum.addLittleEndian(h);
    }
    result.checksum = checksum.value();
    for (const SweepCounts& counts : countsOfJob) {
        result.counts += counts;
    }
    return result;
}

}  // namespace vemol
