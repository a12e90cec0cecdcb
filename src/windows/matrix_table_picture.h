// The matrix window's table as a picture (pictures/matrix_picture.h): what
// each cell shows, read from the table whatever part of it is in view.
#pragma once

#include "pictures/matrix_picture.h"

#include <QSize>

class QPainter;
class QTableWidget;

namespace windows {

// The pictures' own overloads, taking a picture table, beside the table widget's.
using pictures::paintPicture;
using pictures::pictureSize;

// The names, cells and font the table shows.
pictures::PictureTable pictureTableOf(const QTableWidget& table);

// Pixels the whole picture of `table` takes.
QSize pictureSize(const QTableWidget& table);

// Paints it with its top left corner at the painter's origin.
void paintPicture(QPainter& g, const QTableWidget& table);

}  // namespace windows
