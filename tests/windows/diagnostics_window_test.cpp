// The diagnostics view: its trace plot read back pixel by pixel, the figures
// table and warnings as the user reads them, Save, and the way to it from
// the graph window.
#include "windows/diagnostics_window.h"

#include "support/when_modal.h"
#include "windows/distri_r.h"
#include "windows/trace_plot.h"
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

using engine::diagnostics::WarningKind;

// Four chains on separate levels, so that each colour has rows of its own.
std::vector<std::vector<double>> levelChains()
{
    std::vector<std::vector<double>> chains(4);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 300; ++i)
            chains[c].push_back(0.1 * c + 0.01 * std::sin(i * 0.3));
    return chains;
}

int pixelsOf(const QImage& im, QColor colour, int r0, int r1)
{
    int n = 0;
    for (int r = r0; r < r1; ++r)
        for (int c = 0; c < im.width(); ++c)
            n += im.pixel(c, r) == colour.rgb();
    return n;
}

TEST(TracePlot, EachChainHasItsColourAtItsLevelAndInTheLegend)
{
    const auto chains = levelChains();
    const QImage im = windows::traceImage(chains, QSize(800, 500));
    ASSERT_EQ(im.size(), QSize(800, 500));
    // The colours are distinct, and each one appears: in the legend strip at
    // the top and along the chain's own level in the plot.
    std::set<QRgb> colours;
    for (std::size_t c = 0; c < 4; ++c)
        colours.insert(windows::traceColour(c).rgb());
    EXPECT_EQ(colours.size(), 4u);
    const int legendRows = 40;
    for (std::size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GT(pixelsOf(im, windows::traceColour(c), 0, legendRows), 20) << "legend swatch";
        EXPECT_GT(pixelsOf(im, windows::traceColour(c), legendRows, im.height()), 100) << "trace";
    }
    // Higher chains are drawn higher up: the first row of chain 3's colour in
    // the plot lies above the first of chain 0's.
    auto firstRow = [&](std::size_t c) {
        for (int r = legendRows; r < im.height(); ++r)
            for (int x = 0; x < im.width(); ++x)
                if (im.pixel(x, r) == windows::traceColour(c).rgb())
                    return r;
        return -1;
    };
    EXPECT_LT(firstRow(3), firstRow(0));
}

// The iteration axis of 3000 iterations is marked at 500, 1000, ..., 3000:
// six ticks hang below the frame's bottom edge (not at 1, 751, 1500, ...).
TEST(TracePlot, IterationAxisHasTicksAtRoundNumbers)
{
    const std::vector<std::vector<double>> chains(4, std::vector<double>(3000, 0.3));
    for (const int width : {800, 500}) {
        SCOPED_TRACE(width);
        const QImage im = windows::traceImage(chains, QSize(width, 400));
        const QRgb black = qRgb(0, 0, 0);
        // The frame's bottom edge: the lowest row that is black over most of the width.
        int bottom = -1;
        for (int r = 0; r < im.height(); ++r) {
            int n = 0;
            for (int c = 0; c < im.width(); ++c)
                n += im.pixel(c, r) == black;
            if (n > im.width() / 2)
                bottom = r;
        }
        ASSERT_GT(bottom, im.height() / 2);
        // Tick marks run 4 pixels down from the edge: count the black runs
        // two rows below it, and take the right-most one's column.
        int runs = 0;
        int last = -1;
        for (int c = 0; c < im.width(); ++c)
            if (im.pixel(c, bottom + 2) == black) {
                if (c == 0 || im.pixel(c - 1, bottom + 2) != black)
                    ++runs;
                last = c;
            }
        EXPECT_EQ(runs, 6);
        // The last tick, 3000, is the frame's right edge.
        int right = -1;
        for (int c = 0; c < im.width(); ++c)
            if (im.pixel(c, bottom - 5) == black)
                right = c;
        EXPECT_LE(std::abs(last - right), 1);
    }
}

TEST(TracePlot, ChainsThatNeverMovedStillGetAFrameAndLines)
{
    const std::vector<std::vector<double>> stuck(4, std::vector<double>(50, 0.3));
    const QImage im = windows::traceImage(stuck, QSize(400, 300));
    EXPECT_GT(pixelsOf(im, windows::traceColour(3), 40, im.height()), 50);
    const QImage empty = windows::traceImage({}, QSize(400, 300));
    EXPECT_EQ(empty.size(), QSize(400, 300));
}

windows::DiagnosticsData sample()
{
    windows::DiagnosticsData d;
    d.chains = levelChains();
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
        EXPECT_TRUE(text.contains(windows::traceColour(c).name().toLatin1())) << c;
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
    EXPECT_EQ(title, QString("Diagnostics"));
    EXPECT_GE(rows, 10);
}

}  // namespace
