// The coloured matrix as a picture: every cell of the table with its colour
// and figure, under the item names, drawn at full size whatever part of the
// table the window shows, and without the window's selection (a selected
// cell would otherwise be saved in the selection's colour, not its mean's).
#pragma once

#include <QSize>

class QPainter;
class QTableWidget;

namespace matrixview {

// Pixels the whole picture of `table` takes.
QSize pictureSize(const QTableWidget& table);

// Paints it with its top left corner at the painter's origin.
void paintPicture(QPainter& g, const QTableWidget& table);

}  // namespace matrixview
