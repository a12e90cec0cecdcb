#include "windows/matrix_table_picture.h"

#include <QFontInfo>
#include <QTableWidget>

namespace windows {

namespace {

QString headerText(const QTableWidget& table, int k, Qt::Orientation o)
{
    const QTableWidgetItem* item = o == Qt::Horizontal ? table.horizontalHeaderItem(k) : table.verticalHeaderItem(k);
    return item ? item->text() : QString();
}

// The table's font at the pixel size it has on screen: a point size would
// shrink on a PDF page of 72 units per inch, away from the cells laid out
// in screen pixels.
QFont pictureFont(const QTableWidget& table)
{
    QFont font = table.font();
    font.setPixelSize(QFontInfo(table.font()).pixelSize());
    return font;
}

}  // namespace

pictures::PictureTable pictureTableOf(const QTableWidget& table)
{
    pictures::PictureTable picture;
    picture.font = pictureFont(table);
    for (int c = 0; c < table.columnCount(); ++c)
        picture.columns << headerText(table, c, Qt::Horizontal);
    for (int r = 0; r < table.rowCount(); ++r)
        picture.rows << headerText(table, r, Qt::Vertical);
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c) {
            const QTableWidgetItem* item = table.item(r, c);
            if (item)
                picture.cells.push_back(pictures::PictureCell{item->text(), item->background(), item->foreground()});
            else
                picture.cells.push_back(std::nullopt);
        }
    return picture;
}

QSize pictureSize(const QTableWidget& table) { return pictureSize(pictureTableOf(table)); }

void paintPicture(QPainter& g, const QTableWidget& table) { paintPicture(g, pictureTableOf(table)); }

}  // namespace windows
