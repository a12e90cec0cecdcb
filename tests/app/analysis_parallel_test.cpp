// A whole analysis without its windows, from the example file to the lines
// of a drawing pass, must write the same report bytes whether it runs on one
// core one node at a time or with batched nodes, cells on the task pool and
// the shared density grid.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <tbb/global_control.h>

#include "app/data_stage.h"
#include "app/data_stage_run.h"
#include "app/input_file.h"
#include "app/scratch_dir.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "sampler/estimation.h"
#include "sampler/mcmc_polychoric.h"
#include "sampler/pooled_draws.h"
#include "windows/posterior_density.h"

namespace {

struct Analysis {
    std::string report;               // the report file's bytes
    std::vector<std::uint64_t> grid;  // the density grid's bits
};

Analysis analyse(const std::string& reportPath, cmmn::CellEvaluation cells, distri::GridEvaluation grid)
{
    const std::string input = std::string(POLYCHORIC_EXAMPLES_DIR) + "/taste_price_sjis.txt";
    Analysis a;
    platform::ReportWriter report;
    std::string error;
    if (!report.create(reportPath, error)) {
        ADD_FAILURE() << error;
        return a;
    }
    const app::DataStageOutcome data = testsupport::runDataStageOn(input, report);
    EXPECT_EQ(data.end, app::DataStageEnd::ready);
    const app::DataSet& d = data.data;

    MyMCMC::setDefaultCellEvaluation(cells);
    const MyMCMC::EstimationResult est =
        MyMCMC::runEstimation(app::chainData(d), d.r, {});
    MyMCMC::setDefaultCellEvaluation(cmmn::CellEvaluation::Fast);
    EXPECT_TRUE(est.ok) << est.failure;
    for (const std::string& line : est.summary)
        report.writeLine(line);

    // The lines of one drawing pass with the default bandwidth.
    const platform::RegionalSymbols& symbols = platform::userSymbols();
    const double kw = 0.005;
    report.writeLine("");
    report.writeLine("GraphRho was called with kw = " + platform::formatGeneral(kw, symbols));
    const distri::DensityPass p = distri::computeDensityPass(cmmn::smpls_rho.data(), cmmn::n_smpls, kw, grid);
    report.writeLine("Rho_MAP = " + platform::formatGeneral(p.rho_MAP, symbols));
    EXPECT_TRUE(report.close(error)) << error;

    for (const double v : p.d)
        a.grid.push_back(std::bit_cast<std::uint64_t>(v));
    a.report = testsupport::readBytes(reportPath);
    return a;
}

TEST(AnalysisParallel, ReportIsTheSameOnOneCoreAsWrittenAndWithEveryLever)
{
    testsupport::ScratchDir dir;
    Analysis single;
    {
        const tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
        single = analyse(dir.file("one_core.txt"), cmmn::CellEvaluation::AsWritten,
                         distri::GridEvaluation::AsWritten);
    }
    const Analysis all =
        analyse(dir.file("all_cores.txt"), cmmn::CellEvaluation::Fast, distri::GridEvaluation::Fast);

    // A report that reached the summary and the drawing pass.
    EXPECT_NE(single.report.find("Rho_MAP = "), std::string::npos);
    EXPECT_EQ(single.report, all.report);
    EXPECT_EQ(single.grid, all.grid);
}

}  // namespace
