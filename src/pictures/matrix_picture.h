// The coloured matrix as a picture: every cell with its colour and figure,
// under the item names, drawn at full size whatever part of the table the
// window shows, and without the window's selection (a selected cell would
// otherwise be saved in the selection's colour, not its mean's).
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;

namespace pictures {

// One cell as the table shows it; a brush or colour of style Qt::NoBrush
// stands for the table's white and black.
struct PictureCell {
    QString text;
    QBrush background;
    QBrush foreground;
};

// What the picture shows: the names above and left, the cells row by row
// (a cell without an item is left out), in the table's font at its pixel size.
struct PictureTable {
    QFont font;
    QStringList columns;
    QStringList rows;
    std::vector<std::optional<PictureCell>> cells;  // rows.size() x columns.size()
};

// Pixels the whole picture takes.
QSize pictureSize(const PictureTable& table);

// Paints it with its top left corner at the painter's origin.
void paintPicture(QPainter& g, const PictureTable& table);

}  // namespace pictures
