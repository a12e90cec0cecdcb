// The posterior graph as a picture: the kernel density curve of one pass
// with its frame, ticks, interval bar and labels. The graph window's bitmap
// and every picture file, from the window or the command line, are painted
// by paintPicture, so they show the same pixels.
#pragma once

#include <QColor>
#include <QString>

#include <vector>

#include "engine/posterior_density.h"
#include "pictures/label_layout.h"
#include "pictures/picture_frame.h"

class QFontMetricsF;
class QPaintDevice;
class QPainter;

namespace pictures {

// Draws one pass's picture over the whole of `device`, which `g` paints on:
// the window's bitmap and every picture file are drawn here.
void paintPicture(QPainter& g, QPaintDevice& device, const engine::DensityPass& p);

// The picture's labels in drawing order, each at the place the layout gives
// it, before placeLabels keeps them inside the picture and apart.
struct PictureLabel {
    QString text;
    QColor colour;
    LabelBox box;
};
std::vector<PictureLabel> pictureLabels(const engine::DensityPass& p, const PictureFrame& f, const QFontMetricsF& fm);
// The area placeLabels keeps the labels in: the picture, the first row below
// the axis, and a space's width between two labels of a row.
LabelArea labelArea(const PictureFrame& f, const QFontMetricsF& fm);

}  // namespace pictures
