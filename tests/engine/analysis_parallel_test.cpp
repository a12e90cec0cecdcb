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

#include "engine/data_stage.h"
#include "support/data_stage_run.h"
#include "engine/input_file.h"
#include "support/scratch_dir.h"
#include "platform/number_text.h"
#include "platform/report_writer.h"
#include "engine/analysis.h"
#include "engine/report_lines.h"
#include "engine/posterior_density.h"
#include "support/problem_text.h"

namespace {

struct Analysis {
    std::string report;               // the report file's bytes
    std::vector<std::uint64_t> grid;  // the density grid's bits
};

Analysis analyse(const std::string& reportPath, cmmn::CellEvaluation cells, engine::GridEvaluation grid)
{
    const std::string input = std::string(POLYCHORIC_EXAMPLES_DIR) + "/taste_price_sjis.txt";
    Analysis a;
    platform::ReportWriter report;
    if (auto problem = report.create(reportPath)) {
        ADD_FAILURE() << testsupport::problemText(problem);
        return a;
    }
    const engine::DataStageOutcome data = testsupport::runDataStageOn(input, report);
    EXPECT_EQ(data.end, engine::DataStageEnd::ready);
    const engine::DataSet& d = data.data;

    engine::Settings settings;
    settings.cells = cells;
    settings.grid = grid;
    engine::Analysis est(d, settings);
    EXPECT_EQ(est.run(), engine::RunEnd::completed);
    const platform::RegionalSymbols& symbols = platform::userSymbols();
    for (const std::string& line : engine::summaryLines(est.results()->summary, symbols))
        report.writeLine(line);

    // The lines of one drawing pass with the default bandwidth.
    const double kw = 0.005;
    report.writeLine("");
    report.writeLine("GraphRho was called with kw = " + platform::formatGeneral(kw, symbols));
    const engine::DensityPass p = est.densityPass(kw);
    report.writeLine("Rho_MAP = " + platform::formatGeneral(p.rho_MAP, symbols));
    EXPECT_EQ(testsupport::problemText(report.close()), "");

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
                         engine::GridEvaluation::AsWritten);
    }
    const Analysis all =
        analyse(dir.file("all_cores.txt"), cmmn::CellEvaluation::Fast, engine::GridEvaluation::Fast);

    // A report that reached the summary and the drawing pass.
    EXPECT_NE(single.report.find("Rho_MAP = "), std::string::npos);
    EXPECT_EQ(single.report, all.report);
    EXPECT_EQ(single.grid, all.grid);
}

}  // namespace
