// One analysis run from Go to the end through the real windows: its report
// must be the head worked out by hand from the fixture, the summary of the
// pooled draws and the opening pass's lines, formatted here from the
// documented layout, and it is on disk as soon as each section is written.
#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "support/data_stage_run.h"
#include "support/dialog_script.h"
#include "support/plain_numbers.h"
#include "app/my_form.h"
#include "windows/diagnostics_window.h"
#include "windows/distri_r.h"

#include <QPushButton>
#include <QTableWidget>
#include "support/scratch_dir.h"
#include "platform/number_text.h"
#include "engine/analysis.h"
#include "engine/exact_posterior.h"
#include "engine/analysis_diagnostics.h"
#include "engine/data_stage.h"
#include "platform/report_writer.h"
#include "engine/posterior_density.h"
#include "support/problem_text.h"

namespace {

using testsupport::crlf;

using testsupport::readBytes;

// The fixture's 20 cases, (first code, second code), in file order.
const int kCodes[20][2] = {{2, 3}, {1, 1}, {3, 4}, {2, 2}, {2, 4}, {1, 2}, {3, 3}, {2, 3}, {1, 1}, {2, 3},
                           {3, 4}, {2, 4}, {1, 3}, {2, 3}, {2, 2}, {3, 3}, {1, 2}, {2, 4}, {3, 4}, {2, 3}};

// The report head of survey_sjis.txt, worked out from its 20 cases: R's
// cor(x, y) and qnorm() of the cumulative proportions (3 and 4 categories,
// counts 5, 10, 5 and 2, 4, 8, 6), five decimals; case 10 is not echoed.
std::string expectedHead(const std::string& input)
{
    std::vector<std::string> lines{"Input Data File = " + input, "", "", "Kx = 3", "Ky = 4", "",
                                   // 甘さ and 値段 in Shift-JIS
                                   "Variable Names... \x8a\xc3\x82\xb3, \x92\x6c\x92\x69", "", "Data..."};
    for (int i = 0; i < 20; ++i) {
        if (i == 10)
            continue;
        std::string index = std::to_string(i) + ": ";
        lines.push_back(std::string(7 - index.size(), ' ') + index + "    " + std::to_string(kCodes[i][0]) + "    "
                        + std::to_string(kCodes[i][1]));
    }
    const std::vector<std::string> rest{"",
                                        "Correlation coefficient = 0.67458",
                                        "",
                                        "Cumx[0] = 0.25000",
                                        "Cumx[1] = 0.75000",
                                        "",
                                        "Cumy[0] = 0.10000",
                                        "Cumy[1] = 0.30000",
                                        "Cumy[2] = 0.70000",
                                        "",
                                        "Cx[0] = -0.67449",
                                        "Cx[1] = 0.67449",
                                        "",
                                        "Cy[0] = -1.28155",
                                        "Cy[1] = -0.52440",
                                        "Cy[2] = 0.52440"};
    lines.insert(lines.end(), rest.begin(), rest.end());
    return crlf(lines);
}

// The summary of the 12000 pooled draws in ascending order: their mean
// summed in that order, the quartiles and the ends of the 95% interval at
// positions 3000, 6000, 9000, 300 and 11700.
std::vector<std::string> expectedSummary(const std::vector<double>& s)
{
    double sum = 0.0;
    for (double v : s)
        sum += v;
    const auto f = [](double v) { return testsupport::plainFixed(v, 5); };
    return {"",
            "rho...",
            "mean = " + f(sum / 12000.0),
            "Q1 = " + f(s[3000]) + "   Med = " + f(s[6000]) + "   Q3 = " + f(s[9000]),
            "95% CI = [" + f(s[300]) + ", " + f(s[11700]) + "]"};
}

TEST(WholeRun, ReportIsTheHeadThenTheSummaryThenOneTripleForTheOpeningPass)
{
    platform::setUserSymbols(platform::RegionalSymbols{});
    testsupport::ScratchDir dir;
    const std::string input = dir.file("survey.txt");
    std::filesystem::copy_file(testsupport::fixturePath("survey_sjis.txt"), input);

    // The run through the main window, as a user makes it.
    const std::string report = dir.file("report.txt");
    std::string onDiskDuringGraph;
    bool diagnosticsShown = false;
    QString rhatShown;
    QString exactMeanShown;
    {
        MyForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // What is on disk while the graph window is open: everything written
        // so far. The diagnostics open from it and write nothing to the report.
        const testsupport::Act readThenClose = [&](QDialog* graph) {
            auto* window = qobject_cast<Distri_r*>(graph);
            ASSERT_TRUE(window);
            diagnosticsShown = window->buttonDiagnostics->isVisible() && window->buttonDiagnostics->isEnabled();
            window->buttonDiagnostics->click();  // opens them over the graph window, the next step
            onDiskDuringGraph = readBytes(report);
        };
        const testsupport::Act readDiagnostics = [&](QDialog* dialog) {
            auto* d = qobject_cast<windows::DiagnosticsWindow*>(dialog);
            ASSERT_TRUE(d);
            rhatShown = d->figures->item(0, 1)->text();
            if (d->comparison)
                exactMeanShown = d->comparison->item(0, 1)->text();
            d->buttonClose->click();
            testsupport::closeGraph(qobject_cast<QDialog*>(d->parentWidget()));
        };
        testsupport::Script script({testsupport::accept(input), testsupport::accept(report),
                                    readThenClose, readDiagnostics, testsupport::ok});
        testsupport::clickGoAndWait(form);
        ASSERT_EQ(script.seen.size(), 5u);
        EXPECT_EQ(script.seen[4], "box|" + QString::fromStdString(report) + " was saved.");
        EXPECT_FALSE(form.isVisible());
    }
    const std::string whole = readBytes(report);

    // The draws come from the same analysis run on its own, without windows,
    // on the data the data stage hands on (its report text is checked above).
    engine::DataSet data;
    {
        platform::ReportWriter writer;
        ASSERT_EQ(testsupport::problemText(writer.create(dir.file("head.txt"))), "");
        engine::DataStageOutcome outcome = testsupport::runDataStageOn(input, writer);
        ASSERT_EQ(outcome.end, engine::DataStageEnd::ready);
        ASSERT_EQ(testsupport::problemText(writer.close()), "");
        data = std::move(outcome.data);
    }
    EXPECT_NEAR(data.r, 0.67457852009627517, 1e-15);  // R's cor(x, y)
    engine::Analysis estimation(data);
    ASSERT_EQ(estimation.run(), engine::RunEnd::completed);
    const std::vector<double>& pooled = estimation.results()->pooled;
    ASSERT_EQ(pooled.size(), 12000u);
    const engine::DensityPass pass = estimation.densityPass(0.005);
    const std::string expected =
        expectedHead(input) + crlf(expectedSummary(pooled))
        + crlf({"", "GraphRho was called with kw = 0.005", "Rho_MAP = " + testsupport::plainGeneral(pass.rho_MAP)});

    EXPECT_EQ(whole, expected);
    EXPECT_EQ(onDiskDuringGraph, expected);

    // The diagnostics window showed this analysis's own R-hat.
    EXPECT_TRUE(diagnosticsShown);
    const auto d = engine::diagnose(estimation);
    ASSERT_TRUE(d.rhat);
    EXPECT_EQ(rhatShown.toStdString(), platform::formatFixed(*d.rhat, 4, platform::RegionalSymbols{}));
    // And beside it the exact posterior of the same data set.
    EXPECT_EQ(exactMeanShown.toStdString(),
              platform::formatFixed(engine::computeExactPosterior(data).mean, 6, platform::RegionalSymbols{}));
}

}  // namespace
