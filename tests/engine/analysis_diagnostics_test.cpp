// The diagnostics of a completed analysis: the figures of its own chains and
// table, the chains' count of quadrature pieces taken at the depth limit
// whichever way the cells are computed, and a refusal without results.
#include "engine/analysis_diagnostics.h"

#include <gtest/gtest.h>

#include "analysis_fixtures.h"

namespace {

TEST(AnalysisDiagnostics, FiguresOfTheAnalysisOwnChainsAndTable)
{
    std::int64_t hitsFast = -1;
    for (const auto cells : {cmmn::CellEvaluation::Fast, cmmn::CellEvaluation::AsWritten}) {
        engine::Settings settings;
        settings.cells = cells;
        engine::Analysis analysis(testsupport::smallDataSet(), settings);
        ASSERT_EQ(analysis.run(), engine::RunEnd::completed);
        const engine::Results& r = *analysis.results();
        const diagnostics::Diagnostics d = engine::diagnose(analysis);

        // The same figures as from the chains and the table by hand.
        std::vector<diagnostics::ChainRun> runs;
        std::int64_t hits = 0;
        for (const auto& c : r.chains) {
            runs.push_back({c.states, c.accepted, static_cast<std::int32_t>(c.states.size())});
            hits += c.depthLimitHits;
        }
        const engine::DataSet& data = analysis.data();
        const auto counts = diagnostics::tableCounts(data.X, data.Y, data.Kx, data.Ky);
        const auto byHand = diagnostics::diagnose(runs, {data.Kx, data.Ky, counts, data.Cx, data.Cy}, hits);
        EXPECT_EQ(d.rhat, byHand.rhat);
        EXPECT_EQ(d.essTail, byHand.essTail);
        EXPECT_EQ(d.fit.estimate, byHand.fit.estimate);
        EXPECT_EQ(d.chainDepthLimitHits, hits);
        ASSERT_EQ(d.chains.size(), 4u);
        EXPECT_EQ(*d.chains[2].acceptance, r.chains[2].accepted / 3000.0);
        // Mean of the pooled draws, as the summary gives it.
        EXPECT_NEAR(d.mean, r.summary.mean, 1e-12);

        // Every evaluation gives the same bits, so the same pieces reach the
        // limit: the count cannot depend on how the cells were shared out.
        if (hitsFast < 0)
            hitsFast = hits;
        else
            EXPECT_EQ(hits, hitsFast);
    }
}

TEST(AnalysisDiagnostics, NeedResults)
{
    engine::Analysis analysis(testsupport::smallDataSet());
    EXPECT_THROW(engine::diagnose(analysis), std::logic_error);
}

}  // namespace
