// The posterior picture at the sizes a user can ask for with --size, from
// 100 to 10000 pixels a side: no label is cut at the picture's edge (a tall,
// narrow picture too), and the lines of a picture larger than any screen's
// widen with it instead of staying a few pixels wide under huge text.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/posterior_density.h"
#include "support/scratch_dir_qt.h"
#include "pictures/posterior_picture.h"
#include "pictures/picture_file.h"

namespace {

// A posterior around -0.45: every label has its minus sign, the longest
// texts the labels can have.
engine::DensityPass negativePass()
{
    std::mt19937_64 gen(11);
    std::normal_distribution<double> z(0.0, 1.0);
    std::vector<double> draws(8000);
    for (double& v : draws)
        v = std::clamp(-0.45 + 0.06 * z(gen), -0.99, 0.99);
    std::sort(draws.begin(), draws.end());
    return engine::computeDensityPass(draws.data(), static_cast<std::int32_t>(draws.size()), 0.005);
}

// The picture of `width` x `height` painted in the middle of a larger canvas
// of another colour: whatever it paints outside its own rectangle is what a
// file of that size would lose at its edge.
int pixelsPaintedOutside(const engine::DensityPass& p, int width, int height)
{
    constexpr int kMargin = 60;
    const QRgb outside = qRgb(0, 255, 0);
    QImage canvas(width + 2 * kMargin, height + 2 * kMargin, QImage::Format_RGB32);
    canvas.fill(outside);
    QImage device(width, height, QImage::Format_RGB32);  // its size and metrics only
    {
        QPainter g(&canvas);
        g.translate(kMargin, kMargin);
        pictures::paintPicture(g, device, p);
    }
    int painted = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const bool inside = x >= kMargin && x < kMargin + width && y >= kMargin && y < kMargin + height;
            painted += !inside && canvas.pixel(x, y) != outside ? 1 : 0;
        }
    return painted;
}

TEST(PictureSizes, EveryLabelStaysWholeInsideThePictureAtAnyAllowedSize)
{
    const engine::DensityPass p = negativePass();
    const struct {
        int width;
        int height;
    } sizes[] = {{1200, 800}, {400, 800}, {300, 600}, {100, 3000}, {100, 100}, {100, 10000}, {3000, 100}, {10000, 100}};
    for (const auto& s : sizes)
        EXPECT_EQ(pixelsPaintedOutside(p, s.width, s.height), 0) << s.width << "x" << s.height;
}

// The widths of the pens the frame, the ticks, the bar and the curve are
// drawn with (flat or round ends; the labels' pens have square ones), read
// from the SVG drawing of that size.
std::vector<int> lineWidths(const engine::DensityPass& p, int width, int height)
{
    testsupport::ScratchDir dir;
    const QString path = testsupport::qPath(dir, "p.svg");
    EXPECT_FALSE(pictures::writePicture(path, pictures::PictureFormat::Svg, QSize(width, height), p));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    static const QRegularExpression pen(R"re(stroke-width="(\d+)" stroke-linecap="(butt|round)")re");
    std::set<int> widths;
    for (const QRegularExpressionMatch& m : pen.globalMatch(svg))
        widths.insert(m.captured(1).toInt());
    return {widths.begin(), widths.end()};
}

TEST(PictureSizes, LinesWidenWithAPictureLargerThanAScreen)
{
    if (!pictures::svgPicturesBuilt())
        GTEST_SKIP() << "this build writes no SVG";
    const engine::DensityPass p = negativePass();
    // The window's sizes keep the widths the window's pictures are drawn with.
    const std::vector<int> designed{2, 3, 5};
    EXPECT_EQ(lineWidths(p, 1200, 800), designed);
    EXPECT_EQ(lineWidths(p, 3840, 2160), designed);
    // A side of 10000 has 4.6 times a 4K screen's 2160 rows, and its text is
    // as many times taller than there: so are its lines, near enough.
    const std::vector<int> poster = lineWidths(p, 10000, 10000);
    ASSERT_EQ(poster.size(), designed.size());
    for (std::size_t k = 0; k < designed.size(); ++k) {
        EXPECT_GE(poster[k], 4 * designed[k]) << designed[k];
        EXPECT_LE(poster[k], 5 * designed[k]) << designed[k];
    }
}

}  // namespace
