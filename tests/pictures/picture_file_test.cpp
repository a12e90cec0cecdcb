// The picture files: the bitmap formats carry the window's pixels, the vector
// formats the same drawing as paths and text.
#include "pictures/picture_file.h"

#include "platform/qt_fonts.h"
#include "support/scratch_dir_qt.h"
#include "texts/picture_text.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace {

// A posterior around 0.3 with a long right tail.
std::vector<double> draws()
{
    std::vector<double> s(12000);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = (static_cast<double>(i) + 0.5) / static_cast<double>(s.size());
        s[i] = 0.3 + 0.04 * std::log(u / (1.0 - u)) + 0.02 * u * u;
    }
    std::sort(s.begin(), s.end());
    return s;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool dark(QRgb c) { return qGray(c) < 128; }

// The frame of a 900 x 500 picture, from its documented proportions.
constexpr int kMiddleColumn = 450;
constexpr int kTopRow = 75;
constexpr int kAxisRow = 425;

class PictureFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::installJapaneseFontSubstitutions();
        s = draws();
        pass = engine::computeDensityPass(s.data(), static_cast<std::int32_t>(s.size()), 0.005);
    }
    QString path(const QString& name) const { return testsupport::qPath(dir, name); }

    testsupport::ScratchDir dir;
    std::vector<double> s;
    engine::DensityPass pass;
    const QSize size{900, 500};
};

TEST_F(PictureFile, FormatFollowsTheExtensionInAnyCase)
{
    using F = pictures::PictureFormat;
    EXPECT_EQ(pictures::pictureFormatFor("a/b.bmp"), F::Bmp);
    EXPECT_EQ(pictures::pictureFormatFor("b.PNG"), F::Png);
    EXPECT_EQ(pictures::pictureFormatFor("c.Svg"), F::Svg);
    EXPECT_EQ(pictures::pictureFormatFor("d.pdf"), F::Pdf);
    EXPECT_EQ(pictures::pictureFormatFor("e.jpg"), std::nullopt);
    EXPECT_EQ(pictures::pictureFormatFor("pdf"), std::nullopt);
    EXPECT_EQ(pictures::pictureFormatFor("dir.png/picture"), std::nullopt);
}

TEST_F(PictureFile, BitmapFormatsHoldTheRenderedPixels)
{
    const QImage rendered = pictures::renderBitmap(size, pass);
    for (const auto& [name, format, magic] :
         {std::tuple{"p.bmp", pictures::PictureFormat::Bmp, QByteArray("BM")},
          std::tuple{"p.png", pictures::PictureFormat::Png, QByteArray("\x89PNG")}}) {
        SCOPED_TRACE(name);
        const auto problem = pictures::writePicture(path(name), format, size, pass);
        ASSERT_FALSE(problem) << texts::pictureProblemText(*problem);
        EXPECT_TRUE(bytesOf(path(name)).startsWith(magic));
        QImage back;
        ASSERT_TRUE(back.load(path(name)));
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), rendered);
    }
    // The frame is where the window puts it: in 900 x 500 pixels x0 = 45,
    // y0 = 425, xu = 810 and yu = 350, so its top edge is on row 75, its
    // bottom edge on row 425 and column 450 is halfway across.
    EXPECT_TRUE(dark(rendered.pixel(kMiddleColumn, kTopRow)));
    EXPECT_TRUE(dark(rendered.pixel(kMiddleColumn, kAxisRow - 1)));
}

TEST_F(PictureFile, VectorFormatsDrawTheSameMarksWithoutAnyBitmap)
{
    ASSERT_FALSE(pictures::writePicture(path("p.svg"), pictures::PictureFormat::Svg, size, pass));
    ASSERT_FALSE(pictures::writePicture(path("p.pdf"), pictures::PictureFormat::Pdf, size, pass));

    const QByteArray svg = bytesOf(path("p.svg"));
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 900 500\""));
    EXPECT_TRUE(svg.contains("<text") || svg.contains("<path")) << "labels are text or outlines";
    EXPECT_TRUE(svg.contains("<polyline") || svg.contains("<path"));
    EXPECT_FALSE(svg.contains("<image")) << "no embedded bitmap";
    EXPECT_TRUE(svg.contains("95% HPD Intvl")) << "the caption stays text";
    // A viewer without Windows' fonts finds the ones the labels were measured with.
    EXPECT_TRUE(QString::fromUtf8(svg).contains(
        QString::fromUtf8("font-family=\"'ＭＳ ゴシック', 'IPAGothic', 'VL Gothic', monospace\""), Qt::CaseInsensitive));

    const QByteArray pdf = bytesOf(path("p.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(QString::fromLatin1(pdf).contains(QRegularExpression(R"(/MediaBox \[0 0 900(\.0*)? 500(\.0*)?\])")))
        << "one point per pixel";
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));

    // Rendered back, the SVG has its frame and curve where the bitmap has them.
    QSvgRenderer renderer(path("p.svg"));
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(size, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter g(&drawn);
    renderer.render(&g);
    g.end();
    EXPECT_TRUE(dark(drawn.pixel(kMiddleColumn, kTopRow)));
    // The curve's top: height 0.9 on row 425 - 315 = 110, on the MAP's column.
    const int mapColumn = 45 + static_cast<int>(810 * pass.mapPosition());
    EXPECT_TRUE(dark(drawn.pixel(mapColumn, 110)));
    // Inside the frame, near its left edge (x = 0.02: column 61) halfway up
    // (row 250), there is nothing.
    EXPECT_FALSE(dark(drawn.pixel(61, 250)));
}

TEST_F(PictureFile, AFailedWriteLeavesNothingAndSaysWhy)
{
    const auto problem = pictures::writePicture(path("none/p.png"), pictures::PictureFormat::Png, size, pass);
    ASSERT_TRUE(problem);
    // The file's own problem (the system's), not a drawing's, and it is told.
    EXPECT_TRUE(std::holds_alternative<platform::FileProblem>(problem->kind));
    EXPECT_FALSE(texts::pictureProblemText(*problem).empty());
    EXPECT_FALSE(QFile::exists(path("none/p.png")));
}

}  // namespace
