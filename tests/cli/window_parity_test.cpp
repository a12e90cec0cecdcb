// The command line against the window run on the example files: the same
// input and the same drawing passes give the same report bytes, and its BMP
// picture has the bytes of the graph window's Save at the same picture size.
#include <gtest/gtest.h>

#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

#include "support/dialog_script.h"
#include "app/my_form.h"
#include "support/scratch_dir.h"
#include "cli/run.h"
#include "platform/number_text.h"
#include "platform/qt_fonts.h"

namespace {

using testsupport::readBytes;

struct WindowRun {
    std::string report;   // bytes
    std::string picture;  // bytes of the BMP that Save wrote
    QSize pictureSize;
};

// Go, the two file dialogs, then in the graph window one Draw per bandwidth
// typed in, Save as BMP, Close, and the last message box.
WindowRun runWindows(const std::string& input, const std::string& report, const std::string& bmp,
                     const std::vector<std::string>& typed)
{
    WindowRun run;
    QPointer<Distri_r> graph;
    const testsupport::Act drawThenSave = [&](QDialog* d) {
        graph = qobject_cast<Distri_r*>(d);
        ASSERT_TRUE(graph);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !graph->picture().isNull(); }, 60000));
        for (const std::string& kw : typed) {
            graph->textBox1->setText(QString::fromStdString(kw));
            graph->buttonDraw->click();
        }
        run.pictureSize = graph->picture().size();
        QTimer::singleShot(0, graph, [g = graph] { g->buttonSave->click(); });
    };
    const testsupport::Act savedThenClose = [&](QDialog* box) {
        testsupport::ok(box);
        QTimer::singleShot(0, [&] { testsupport::closeGraphWhenDrawn(graph); });
    };
    MyForm form;
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    testsupport::Script script({testsupport::accept(input), testsupport::accept(report), drawThenSave,
                                testsupport::accept(bmp), savedThenClose, testsupport::ok});
    testsupport::clickGoAndWait(form);
    EXPECT_EQ(script.seen.size(), 6u);
    if (script.seen.size() == 6u) {
        EXPECT_EQ(script.seen[4], "box|" + QString::fromStdString(bmp) + " was saved.");
        EXPECT_EQ(script.seen[5], "box|" + QString::fromStdString(report) + " was saved.");
    }
    run.report = readBytes(report);
    run.picture = readBytes(bmp);
    return run;
}

struct Example {
    const char* file;
    std::vector<std::string> bandwidths;  // typed in the window, given as --kw
};

class WindowParity : public ::testing::TestWithParam<Example> {};

TEST_P(WindowParity, ReportAndBitmapHaveTheWindowRunsBytes)
{
    platform::setUserSymbols(platform::RegionalSymbols{});
    platform::installJapaneseFontSubstitutions();
    const Example& example = GetParam();
    testsupport::ScratchDir dir;
    const std::string input = std::string(POLYCHORIC_EXAMPLES_DIR) + "/" + example.file;

    const WindowRun windows =
        runWindows(input, dir.file("window-report.txt"), dir.file("window.bmp"), example.bandwidths);
    ASSERT_FALSE(windows.report.empty());
    ASSERT_FALSE(windows.picture.empty());

    cli::AnalyseRequest request;
    request.input = input;
    request.report = dir.file("cli-report.txt");
    for (const std::string& kw : example.bandwidths)
        request.bandwidths.push_back(*cli::parseBandwidth(kw));
    request.picture = dir.file("cli.bmp");
    request.size = {windows.pictureSize.width(), windows.pictureSize.height()};
    request.quiet = true;
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(cli::analyse(request, {}, err, cli::ProgressMode::quiet), cli::kCompleted);
    std::fclose(err);

    EXPECT_EQ(readBytes(request.report), windows.report);
    EXPECT_TRUE(readBytes(*request.picture) == windows.picture) << "the BMP bytes differ";
}

INSTANTIATE_TEST_SUITE_P(Examples, WindowParity,
                         ::testing::Values(Example{"taste_price_sjis.txt", {"0.02", "0.001"}},
                                           Example{"satisfaction_utf8_bom.txt", {}},
                                           Example{"large_6x6.txt", {"0.01"}}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
