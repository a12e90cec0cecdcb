// A pair under way holds its table, not its cases: its numbers must be those
// the one-pair data stage gets from a file of the pair's complete cases, to
// the last bit, also the correlation, whose sums depend on the cases' order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "matrix/pair_analysis.h"
#include "import/pair_cases.h"
#include "numerics/correlation.h"
#include "platform/report_writer.h"
#include "questionnaire.h"
#include "support/data_stage_run.h"
#include "support/scratch_dir.h"

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) { return sameBits(x, y); });
}

std::string onePairFile(const import::PairCases& p)
{
    std::string text = "pair\r\n/ Kx Ky\r\n" + std::to_string(p.Kx) + " " + std::to_string(p.Ky)
                       + "\r\n/ names\r\ncase a b\r\n/ data\r\n";
    for (std::int32_t i = 0; i < p.N(); ++i)
        text += std::to_string(i + 1) + " " + std::to_string(p.X[static_cast<std::size_t>(i)]) + " "
                + std::to_string(p.Y[static_cast<std::size_t>(i)]) + "\r\n";
    return text + "/\r\n";
}

TEST(PairTable, GivesTheDataStagesNumbersForAFileOfThePairsCases)
{
    // 6000 cases, answers missing in both items at different rows.
    const import::ItemSet set =
        testsupport::questionnaire(6000, {{-0.9, -0.1, 0.6, 1.3}, {-0.4, 0.3, 1.0}}, {0.8, 0.7}, {7, 5}, 11);
    const import::PairCases cases = import::pairCases(set.items[0], set.items[1]);
    testsupport::ScratchDir dir;
    testsupport::writeBytes(dir.file("pair.txt"), onePairFile(cases));
    platform::ReportWriter report;
    ASSERT_TRUE(!report.create(dir.file("report.txt")).has_value());
    const engine::DataStageOutcome file = testsupport::runDataStageOn(dir.file("pair.txt"), report);
    ASSERT_EQ(file.end, engine::DataStageEnd::ready) << testsupport::refusalLine(file);
    const engine::DataSet& d = file.data;

    auto held = engine::pairDataSet(matrix::pairTable(set.items[0], set.items[1]));
    ASSERT_TRUE(std::holds_alternative<engine::DataSet>(held));
    const engine::DataSet& t = std::get<engine::DataSet>(held);
    EXPECT_TRUE(t.X.empty());
    EXPECT_EQ(t.N, d.N);
    std::vector<std::int32_t> counts(static_cast<std::size_t>(d.Kx * d.Ky), 0);
    for (std::size_t i = 0; i < d.X.size(); ++i)
        ++counts[static_cast<std::size_t>((d.X[i] - 1) * d.Ky + (d.Y[i] - 1))];
    EXPECT_EQ(t.table, counts);
    EXPECT_EQ(t.countX, d.countX);
    EXPECT_EQ(t.countY, d.countY);
    EXPECT_TRUE(sameBits(t.r, d.r));
    EXPECT_TRUE(sameBits(t.cumx, d.cumx));
    EXPECT_TRUE(sameBits(t.cumy, d.cumy));
    EXPECT_TRUE(sameBits(t.Cx, d.Cx));
    EXPECT_TRUE(sameBits(t.Cy, d.Cy));

    // The cases in another order give another last bit of r: a table that
    // summed them in its own order would fail above.
    std::vector<std::size_t> order(d.X.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return d.X[a] < d.X[b]; });
    std::vector<std::int32_t> sx, sy;
    for (std::size_t i : order) {
        sx.push_back(d.X[i]);
        sy.push_back(d.Y[i]);
    }
    EXPECT_FALSE(sameBits(cmmn::CalcCor(sx.data(), sy.data(), d.N), d.r));
}

}  // namespace
