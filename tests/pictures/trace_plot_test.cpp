// The chains' trace plot read back pixel by pixel: each chain in its colour
// at its level, the iteration axis at round numbers, chains that never moved.
#include "pictures/trace_plot.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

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
    const QImage im = pictures::traceImage(chains, QSize(800, 500));
    ASSERT_EQ(im.size(), QSize(800, 500));
    // The colours are distinct, and each one appears: in the legend strip at
    // the top and along the chain's own level in the plot.
    std::set<QRgb> colours;
    for (std::size_t c = 0; c < 4; ++c)
        colours.insert(pictures::traceColour(c).rgb());
    EXPECT_EQ(colours.size(), 4u);
    const int legendRows = 40;
    for (std::size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GT(pixelsOf(im, pictures::traceColour(c), 0, legendRows), 20) << "legend swatch";
        EXPECT_GT(pixelsOf(im, pictures::traceColour(c), legendRows, im.height()), 100) << "trace";
    }
    // Higher chains are drawn higher up: the first row of chain 3's colour in
    // the plot lies above the first of chain 0's.
    auto firstRow = [&](std::size_t c) {
        for (int r = legendRows; r < im.height(); ++r)
            for (int x = 0; x < im.width(); ++x)
                if (im.pixel(x, r) == pictures::traceColour(c).rgb())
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
        const QImage im = pictures::traceImage(chains, QSize(width, 400));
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
    const QImage im = pictures::traceImage(stuck, QSize(400, 300));
    EXPECT_GT(pixelsOf(im, pictures::traceColour(3), 40, im.height()), 50);
    const QImage empty = pictures::traceImage({}, QSize(400, 300));
    EXPECT_EQ(empty.size(), QSize(400, 300));
}

}  // namespace
