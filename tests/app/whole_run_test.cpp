// One analysis run from Go to the end through the real windows: its report
// must be exactly the data stage's head, the estimation's summary and the
// graph window's lines, each produced here by running that stage on its own,
// and it is on disk as soon as each section is written.
#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <variant>
#include <vector>

#include "engine/data_stage.h"
#include "support/data_stage_run.h"
#include "support/dialog_script.h"
#include "engine/input_file.h"
#include "app/my_form.h"
#include "windows/diagnostics_window.h"
#include "windows/distri_r.h"

#include <QPushButton>
#include <QTableWidget>
#include "support/scratch_dir.h"
#include "platform/number_text.h"
#include "platform/report_writer.h"
#include "engine/analysis.h"
#include "engine/analysis_diagnostics.h"
#include "engine/report_lines.h"
#include "engine/posterior_density.h"
#include "support/problem_text.h"

namespace {

using testsupport::crlf;

using testsupport::readBytes;

// The head as the data stage alone writes it, and the data it hands on.
std::string headAlone(const std::string& input, const std::string& report, engine::DataSet& data)
{
    platform::ReportWriter writer;
    EXPECT_EQ(testsupport::problemText(writer.create(report)), "");
    const engine::DataStageOutcome outcome = testsupport::runDataStageOn(input, writer);
    EXPECT_EQ(outcome.end, engine::DataStageEnd::ready);
    EXPECT_EQ(testsupport::problemText(writer.close()), "");
    data = outcome.data;
    return readBytes(report);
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
            window->buttonDiagnostics->click();  // returns once the next step has closed it
            onDiskDuringGraph = readBytes(report);
            testsupport::closeGraph(graph);
        };
        const testsupport::Act readDiagnostics = [&](QDialog* dialog) {
            auto* d = qobject_cast<windows::DiagnosticsWindow*>(dialog);
            ASSERT_TRUE(d);
            rhatShown = d->figures->item(0, 1)->text();
            d->buttonClose->click();
        };
        testsupport::Script script({testsupport::accept(input), testsupport::accept(report),
                                    readThenClose, readDiagnostics, testsupport::ok});
        testsupport::clickGoAndWait(form);
        ASSERT_EQ(script.seen.size(), 5u);
        EXPECT_EQ(script.seen[4], "box|" + QString::fromStdString(report) + " was saved.");
        EXPECT_FALSE(form.isVisible());
    }
    const std::string whole = readBytes(report);

    // The same stages one by one, without windows.
    engine::DataSet data;
    const std::string head = headAlone(input, dir.file("head.txt"), data);
    engine::Analysis estimation(data);
    ASSERT_EQ(estimation.run(), engine::RunEnd::completed);
    const distri::DensityPass pass = estimation.densityPass(0.005);
    const platform::RegionalSymbols& symbols = platform::userSymbols();
    const std::string expected =
        head + crlf(engine::summaryLines(estimation.results()->summary, symbols))
        + crlf({"", "GraphRho was called with kw = " + platform::formatGeneral(0.005, symbols),
                "Rho_MAP = " + platform::formatGeneral(pass.rho_MAP, symbols)});

    EXPECT_EQ(whole, expected);
    EXPECT_EQ(onDiskDuringGraph, expected);

    // The diagnostics window showed this analysis's own R-hat.
    EXPECT_TRUE(diagnosticsShown);
    const auto d = engine::diagnose(estimation);
    ASSERT_TRUE(d.rhat);
    EXPECT_EQ(rhatShown.toStdString(), platform::formatFixed(*d.rhat, 4, symbols));
}

}  // namespace
