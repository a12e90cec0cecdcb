// The diagnostics view: the figures table and warnings as the user reads
// them, Save, and the way to it from the graph window.
#include "windows/diagnostics_window.h"

#include "support/when_modal.h"
#include "windows/distri_r.h"
#include "pictures/trace_plot.h"
#include "support/scratch_dir_qt.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <set>
#include <vector>

namespace {

using diagnostics::WarningKind;

windows::DiagnosticsData sample()
{
    windows::DiagnosticsData d;
    // Four chains, each at a level of its own.
    for (int c = 0; c < 4; ++c)
        d.chains.push_back(std::vector<double>(300, 0.1 * c));
    d.figures.rhat = 1.0634;
    d.figures.essBulk = 73.3;  // essTail left undefined
    d.figures.mean = 0.15;
    d.figures.sd = 0.11;
    d.figures.chains = {{0.41, 0.0}, {0.43, 0.1}, {0.40, 0.2}, {0.05, 0.3}};
    d.figures.fit.estimate = 0.2;
    d.figures.fit.df = 15;
    d.figures.fit.g2 = 12.0;
    d.figures.fit.pValue = 0.68;
    d.figures.warnings = {{WarningKind::RhatHigh, 1.0634, 1.01}, {WarningKind::AcceptanceOutOfRange, 0.05, 0.15, 4}};
    return d;
}

TEST(DiagnosticsWindow, TableAndWarningsShowTheFigures)
{
    windows::DiagnosticsWindow w(sample());
    w.show();
    ASSERT_GE(w.figures->rowCount(), 10);
    EXPECT_EQ(w.figures->item(0, 0)->text().left(5), QString("R-hat"));
    EXPECT_EQ(w.figures->item(0, 1)->text(), QString("1.0634"));
    EXPECT_EQ(w.figures->item(1, 1)->text(), QString("73"));
    EXPECT_EQ(w.figures->item(2, 1)->text(), QString("undefined"));
    EXPECT_TRUE(w.warnings->text().contains("R-hat is 1.063"));
    EXPECT_TRUE(w.warnings->text().contains("Chain 4 accepted 5.0%"));
    EXPECT_EQ(w.picture().size(), w.trace->size());
}

// The last figure, below the new rows of the model check, is in sight at
// the window's opening size: no figure hides behind a scroll bar.
TEST(DiagnosticsWindow, EveryFigureShowsWithoutScrolling)
{
    windows::DiagnosticsWindow w(sample());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const int last = w.figures->rowCount() - 1;
    const QRect lastRow = w.figures->visualItemRect(w.figures->item(last, 0));
    EXPECT_GE(lastRow.top(), 0);
    EXPECT_LE(lastRow.bottom(), w.figures->viewport()->height()) << "row " << last << " of " << last + 1;
    EXPECT_FALSE(w.figures->verticalScrollBar()->isVisible());
}

// Saved like the density picture: a bare name gets .bmp with the shown
// pixels; another extension chooses its format.
TEST(DiagnosticsWindow, SaveWritesTheTraceInThePictureFormats)
{
    testsupport::ScratchDir dir;
    windows::DiagnosticsWindow w(sample());
    w.show();
    auto save = [&](const QString& typed) {
        QString message;
        testsupport::whenModal<QFileDialog>([&](QFileDialog* fd) {
            testsupport::whenModal<QMessageBox>(testsupport::pressOk(&message));
            testsupport::acceptFileDialog(fd, typed);
        });
        w.buttonSave->click();
        EXPECT_TRUE(testsupport::dialogsAnswered());
        return message;
    };
    const QString path = testsupport::qPath(dir, "trace");
    EXPECT_EQ(save(path), path + ".bmp was saved.");
    QImage saved;
    ASSERT_TRUE(saved.load(path + ".bmp", "BMP"));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), w.picture());

    const QString svg = testsupport::qPath(dir, "trace.svg");
    EXPECT_EQ(save(svg), svg + " was saved.");
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("Trace plot of rho"));
    // Each chain's colour is in the drawing.
    for (std::size_t c = 0; c < 4; ++c)
        EXPECT_TRUE(text.contains(pictures::traceColour(c).name().toLatin1())) << c;
}

// Beside the chains' figures, the exact posterior's: every row in sight,
// the figure that strays in bold and named in the sentence below; without
// a comparison the section is not there.
TEST(DiagnosticsWindow, ShowsTheChainsBesideTheExactPosterior)
{
    windows::DiagnosticsData d = sample();
    d.exact = {engine::compareFigure(engine::ComparedFigure::mean, 0.14, 0.15, 0.004),
               engine::compareFigure(engine::ComparedFigure::q975, 0.3, 0.32, 0.002),
               engine::compareFigure(engine::ComparedFigure::hpdUpper, 0.31, 0.33, std::nullopt)};
    windows::DiagnosticsWindow w(d);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(w.comparison && w.comparisonVerdict);
    ASSERT_EQ(w.comparison->rowCount(), 3);
    EXPECT_EQ(w.comparison->item(0, 0)->text(), QString("Posterior mean"));
    EXPECT_EQ(w.comparison->item(0, 1)->text(), QString("0.140000"));
    EXPECT_EQ(w.comparison->item(0, 3)->text(), QString("+0.010000"));
    EXPECT_EQ(w.comparison->item(0, 5)->text(), QString("+2.5"));
    EXPECT_FALSE(w.comparison->item(0, 3)->font().bold());
    EXPECT_TRUE(w.comparison->item(1, 3)->font().bold());
    EXPECT_FALSE(w.comparison->item(2, 3)->font().bold());
    EXPECT_TRUE(w.comparisonVerdict->text().startsWith("The chains' 97.5% quantile"));
    const QRect lastRow = w.comparison->visualItemRect(w.comparison->item(2, 0));
    EXPECT_LE(lastRow.bottom(), w.comparison->viewport()->height());
    EXPECT_FALSE(w.comparison->verticalScrollBar()->isVisible());
    EXPECT_FALSE(w.comparison->horizontalScrollBar()->isVisible());

    const windows::DiagnosticsWindow without(sample());
    EXPECT_EQ(without.comparison, nullptr);
}

TEST(DiagnosticsWindow, GraphWindowButtonOpensIt)
{
    Distri_r graph;
    graph.setDiagnostics(sample());
    EXPECT_TRUE(graph.buttonDiagnostics->isEnabled());
    EXPECT_FALSE(graph.buttonDiagnostics->isHidden());
    QString title;
    int rows = 0;
    testsupport::whenModal<windows::DiagnosticsWindow>([&](windows::DiagnosticsWindow* d) {
        title = d->windowTitle();
        rows = d->figures->rowCount();
        d->buttonClose->click();
    });
    graph.buttonDiagnostics->click();
    EXPECT_TRUE(testsupport::dialogsAnswered());
    EXPECT_EQ(title, QString("Diagnostics"));
    EXPECT_GE(rows, 10);
}

}  // namespace
