/*
 * Turns a paint callback into the bytes of a BMP, PNG, SVG or PDF file and stores them at a path.
 * One table ties each format to its suffix and dialog filter, and the lookups search it. Writing
 * has two stages: the chosen format's helper draws into a memory buffer, then the finished bytes
 * go through a replacing file that is committed last. Each stage reports failure as a
 * PictureProblem, and an empty optional means success.
 */
#include "pictures/picture_file.h"

#include "pictures/posterior_picture.h"

#include <QBuffer>
#include <QFont>
#include <QFileInfo>
#include <QImageWriter>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#if POLYCHORIC_HAVE_SVG
#include <QSvgGenerator>
#endif

#include <array>
#include <variant>

#include "platform/replacing_file.h"

namespace pictures {

bool svgPicturesBuilt()
{
    return POLYCHORIC_HAVE_SVG;
}

namespace {

// The macro serves as a number here, so it must be 0 or 1 for the array size to match the entries.
// A format left out of this table is not recognised by suffix or by filter.
constexpr std::array<PictureFormatName, 3 + POLYCHORIC_HAVE_SVG> kFormats{{
    {PictureFormat::Bmp, "bmp", "Bitmap File (*.bmp)"},
    {PictureFormat::Png, "png", "PNG File (*.png)"},
#if POLYCHORIC_HAVE_SVG
    {PictureFormat::Svg, "svg", "SVG File (*.svg)"},
#endif
    {PictureFormat::Pdf, "pdf", "PDF File (*.pdf)"},
}};

std::optional<PictureProblem> writeBitmapFile(QIODevice& file, const QImage& image, const char* format)
{
    QImageWriter writer(&file, format);
    if (writer.write(image))
        return std::nullopt;
    return PictureProblem{picture::DrawingNotStored{writer.errorString().toStdString()}};
}

// The SVG names the fonts the window asks for ("ＭＳ ゴシック"), which a viewer
// on another system may not have; the families the program itself draws
// with are added behind it, so the labels keep the widths they were laid
// out with.
[[maybe_unused]] QByteArray withFallbackFonts(QByteArray svg)
{
    QSet<QString> done;
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    // The matches run over a string made from the SVG before any edit, so changing svg inside the
    // loop does not disturb them. A family turns up once for each text that uses it, hence the set
    // of names already done.
    for (const QRegularExpressionMatch& m : family.globalMatch(QString::fromUtf8(svg))) {
        const QString name = m.captured(1);
        const QStringList substitutes = QFont::substitutes(name);
        if (done.contains(name) || substitutes.isEmpty())
            continue;
        done.insert(name);
        QStringList families{QLatin1Char('\'') + name + QLatin1Char('\'')};
        for (const QString& s : substitutes)
            families << QLatin1Char('\'') + s + QLatin1Char('\'');
        families << QStringLiteral("monospace");
        // This replaces every occurrence at once. A family A with substitutes B and C becomes 'A',
        // 'B', 'C', monospace; the single quotes are needed because the attribute itself stands in
        // double quotes.
        svg.replace((QStringLiteral("font-family=\"") + name + QLatin1Char('"')).toUtf8(),
                    (QStringLiteral("font-family=\"") + families.join(QStringLiteral(", ")) + QLatin1Char('"')).toUtf8());
    }
    return svg;
}

QImage renderBitmapOf(QSize size, const PicturePainter& paint)
{
    // A new QImage holds uninitialised pixels, so the callback has to cover the whole area,
    // background included.
    QImage bitmap(size, QImage::Format_RGB32);
    QPainter g(&bitmap);
    paint(g, bitmap);
    g.end();
    return bitmap;
}

std::optional<PictureProblem> paintSvg(QIODevice& file, QSize size, const PicturePainter& paint,
                                       const QString& title)
{
#if !POLYCHORIC_HAVE_SVG
    (void)file, (void)size, (void)paint, (void)title;
    return PictureProblem{picture::NoSvgOutput{}};
#else
    QBuffer drawing;
    drawing.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&drawing);
        svg.setSize(size);
        svg.setResolution(96);  // a pixel of the bitmap is a CSS pixel
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        QPainter g;
        if (!g.begin(&svg))
            return PictureProblem{picture::SvgNotStarted{}};
        paint(g, svg);
        // The generator puts the document together when painting ends, so this must come before
        // the buffer is read below.
        g.end();
    }
    const QByteArray text = withFallbackFonts(drawing.data());
    // A short write counts as a failure just as an error return of -1 does.
    if (file.write(text) != text.size())
        return PictureProblem{picture::DrawingNotStored{file.errorString().toStdString()}};
    return std::nullopt;
#endif
}

// One page of size.width() x size.height() points, drawn at 72 units per
// inch so that a pixel of the bitmap becomes a point of the page.
std::optional<PictureProblem> paintPdf(QIODevice& file, QSize size, const PicturePainter& paint,
                                       const QString& title)
{
    QPdfWriter pdf(&file);
    pdf.setResolution(72);
    pdf.setCreator(QStringLiteral("polychoric-bayes"));
    pdf.setTitle(title);
    // ExactMatch keeps Qt from swapping a nearby standard paper size for the requested one; with
    // the zero margins below, the painter's origin is the corner of the page.
    const QPageSize page(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch);
    if (!pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))))
        return PictureProblem{picture::PageNotMade{}};
    QPainter g;
    if (!g.begin(&pdf))
        return PictureProblem{picture::PdfNotStarted{}};
    paint(g, pdf);
    g.end();
    return std::nullopt;
}

}  // namespace

std::optional<PictureFormat> pictureFormatFor(const QString& path)
{
    // Only the part after the last dot counts, so "plot.v2.PNG" gives "png"; a name without a
    // suffix matches no entry and gives nullopt.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const PictureFormatName& f : kFormats)
        if (suffix == QLatin1String(f.suffix))
            return f.format;
    return std::nullopt;
}

std::span<const PictureFormatName> pictureFormats() { return kFormats; }

const char* pictureFormatSuffix(PictureFormat format)
{
    for (const PictureFormatName& f : kFormats)
        if (f.format == format)
            return f.suffix;
    // Reached for a format that has no table entry, such as Svg in a build without it.
    return "bmp";
}

PictureFormat filterFormat(const QString& filter)
{
    for (const PictureFormatName& f : kFormats)
        if (filter == QLatin1String(f.filter))
            return f.format;
    return PictureFormat::Bmp;
}

QImage renderBitmap(QSize size, const engine::DensityPass& p)
{
    QImage bitmap(size, QImage::Format_RGB32);
    QPainter g(&bitmap);
    paintPicture(g, bitmap, p);
    g.end();
    return bitmap;
}

std::optional<PictureProblem> writePicture(const QString& path, PictureFormat format, QSize size,
                                           const engine::DensityPass& p)
{
    // Capturing p by reference is enough, because the callback is used only until this call
    // returns.
    return writePicture(
        path, format, size, [&p](QPainter& g, QPaintDevice& device) { paintPicture(g, device, p); },
        QStringLiteral("Posterior density of rho"));
}

std::optional<PictureProblem> writePicture(const QString& path, PictureFormat format, QSize size,
                                           const PicturePainter& paint, const QString& title)
{
    // Drawn in memory first, then written as a whole file (or in place into
    // a pipe or a device), so that the system's reason for a failed write
    // reaches the user and a device is never replaced by a plain file.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    std::optional<PictureProblem> undrawn;
    switch (format) {
    case PictureFormat::Bmp:
        undrawn = writeBitmapFile(file, renderBitmapOf(size, paint), "BMP");
        break;
    case PictureFormat::Png:
        undrawn = writeBitmapFile(file, renderBitmapOf(size, paint), "PNG");
        break;
    case PictureFormat::Svg:
        undrawn = paintSvg(file, size, paint, title);
        break;
    case PictureFormat::Pdf:
        undrawn = paintPdf(file, size, paint, title);
        break;
    }
    // A drawing that failed returns before the path is touched, so an existing file there stays as
    // it is.
    if (undrawn)
        return undrawn;
    auto created = platform::ReplacingFile::create(path.toStdString(), platform::Replacement::throughCopy);
    if (auto* problem = std::get_if<platform::FileProblem>(&created))
        return PictureProblem{*problem};
    platform::ReplacingFile& written = std::get<platform::ReplacingFile>(created);
    const QByteArray& bytes = file.data();
    auto problem = written.writeAll(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The commit comes only after a complete write, and its own failure is reported the same way;
    // returning early on a write problem leaves the new content uncommitted.
    if (!problem)
        problem = written.commit();
    if (problem)
        return PictureProblem{*problem};
    return std::nullopt;
}

}  // namespace pictures
