#include "analysis/goodness_of_fit.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>

#include "fit_support.h"

namespace vemol::analysis::test {
namespace {

const FrequencyTable kTable = FrequencyTable::fromFrequencies({9, 7, 2, 2});
const std::vector<double> kExpected = {10, 6, 3, 1};

TEST(GoodnessOfFit, PoolsFromTheTailUntilEveryCellExpectsEnough) {
    // 3 + 1 < 5, then 6 + 4: two cells, and one parameter leaves no degree of freedom.
    const GoodnessOfFit pooled = goodnessOfFit(kTable, kExpected, 1, 5);
    EXPECT_EQ(pooled.cells, 2);
    EXPECT_EQ(pooled.df, 0);
    EXPECT_FALSE(pooled.chi2 || pooled.G || pooled.pChi2 || pooled.pG);

    const GoodnessOfFit unpooled = goodnessOfFit(kTable, kExpected, 1, 1);
    EXPECT_EQ(unpooled.cells, 4);
    EXPECT_EQ(unpooled.df, 2);
    const double chi2 = 1.0 / 10 + 1.0 / 6 + 1.0 / 3 + 1.0 / 1;
    const double G =
        2 * (9 * std::log(0.9) + 7 * std::log(7 / 6.0) + 2 * std::log(2 / 3.0) + 2 * std::log(2.0));
    EXPECT_NEAR(*unpooled.chi2, chi2, 1e-12);
    EXPECT_NEAR(*unpooled.G, G, 1e-12);
    EXPECT_NEAR(*unpooled.pChi2, std::exp(-chi2 / 2), 1e-12);  // chi-square(2) tail
    EXPECT_NEAR(*unpooled.pG, std::exp(-G / 2), 1e-12);
}

TEST(GoodnessOfFit, SmallCellAtTheFrontJoinsTheNext) {
    const FrequencyTable table = FrequencyTable::fromFrequencies({1, 8, 10, 6});
    const GoodnessOfFit fit = goodnessOfFit(table, std::vector<double>{2, 9, 9, 5}, 1, 5);
    EXPECT_EQ(fit.cells, 3);
    EXPECT_NEAR(*fit.chi2, 4.0 / 11 + 1.0 / 9 + 1.0 / 5, 1e-12);
}

TEST(GoodnessOfFit, OneCellHasNoDegreesOfFreedom) {
    const GoodnessOfFit fit = goodnessOfFit(kTable, kExpected, 1, 100);
    EXPECT_EQ(fit.cells, 1);
    EXPECT_EQ(fit.df, 0);
    EXPECT_FALSE(fit.chi2);
}

TEST(GoodnessOfFit, TailCellTakesTheRestOfR) {
    const std::vector<double> cells = withTailCell(kTable, std::vector<double>{10, 6, 3, 0.5});
    EXPECT_EQ(cells, (std::vector<double>{10, 6, 3, 1}));
}

// The Dutch data fit the Poisson badly, as singleRcapture's and van der Heijden's analyses
// found: after pooling 4, 5 and 6 into the tail three cells remain.
TEST(GoodnessOfFit, DutchPoissonPoolsToThreeCells) {
    const ModelResult poisson = modelOf(fitOf(kDutch), "poisson");
    ASSERT_TRUE(poisson.gof);
    EXPECT_EQ(poisson.gof->cells, 3);
    EXPECT_EQ(poisson.gof->df, 1);
    EXPECT_LT(*poisson.gof->pChi2, 1e-6);
}

}  // namespace
}  // namespace vemol::analysis::test
