// The posterior picture as a file: a bitmap (BMP, PNG) or a vector drawing
// (SVG, PDF), all painted by the one function that draws the window's
// picture, so a file shows exactly what the window shows.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <span>

#include "engine/posterior_density.h"
#include "pictures/picture_problem.h"

class QPaintDevice;
class QPainter;

namespace pictures {

enum class PictureFormat { Bmp, Png, Svg, Pdf };

// The format a file name asks for by its extension (any letter case).
std::optional<PictureFormat> pictureFormatFor(const QString& path);

// Whether this build writes SVG drawings: a Windows build made without Qt's
// SVG module (its upstream source not at hand) does not, and neither offers
// nor accepts the format.
bool svgPicturesBuilt();

// The formats this build writes, BMP first: each with the suffix of its
// files and its filter in a save dialog.
struct PictureFormatName {
    PictureFormat format;
    const char* suffix;
    const char* filter;
};
std::span<const PictureFormatName> pictureFormats();
// The suffix of a format's files ("bmp").
const char* pictureFormatSuffix(PictureFormat format);
// The format of one of the filters pictureFormats gives (BMP otherwise).
PictureFormat filterFormat(const QString& filter);

// The picture of pass `p` as a bitmap of `size` pixels.
QImage renderBitmap(QSize size, const engine::DensityPass& p);

// Writes the picture of `p` at `size` pixels (a vector page of that many
// points) to `path`. The file is replaced only when it is complete: a failed
// write leaves whatever was there before, and says why.
std::optional<PictureProblem> writePicture(const QString& path, PictureFormat format, QSize size,
                                           const engine::DensityPass& p);

// Paints a whole picture over the device that the painter paints on.
using PicturePainter = std::function<void(QPainter& g, QPaintDevice& device)>;

// The same for any picture: `paint` draws it on a bitmap or a vector page of
// `size`, and `title` names it in the vector formats.
std::optional<PictureProblem> writePicture(const QString& path, PictureFormat format, QSize size,
                                           const PicturePainter& paint, const QString& title);

}  // namespace pictures
