/*
 * Draws a table widget's headers and items into a grid of fixed-size cells, reading the items
 * directly instead of rendering the widget. Measuring and painting share the same constants, font
 * and name column width, so a surface sized by the first holds what the second draws. Nothing is
 * kept between the two calls: a table changed in between no longer fits the size measured.
 */
#include "windows/matrix_picture.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>

namespace matrixview {

namespace {

constexpr int kCellWidth = 56;
constexpr int kCellHeight = 30;
constexpr int kPad = 6;

QString headerText(const QTableWidget& table, int k, Qt::Orientation o)
{
    // A header that was never set has a null item and counts as an empty name.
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

// The row names' column: as wide as the widest name.
int nameWidth(const QTableWidget& table)
{
    const QFontMetrics m(pictureFont(table));
    int widest = 0;
    for (int r = 0; r < table.rowCount(); ++r)
        widest = std::max(widest, m.horizontalAdvance(headerText(table, r, Qt::Vertical)));
    return widest + 2 * kPad;
}

// Column names wider than a cell are elided rather than overlapping.
QString fitted(const QFontMetrics& m, const QString& text, int width)
{
    // With a cell of 56 pixels the text gets 52, so centred it stays clear of the grid lines.
    return m.elidedText(text, Qt::ElideRight, width - 4);
}

}  // namespace

QSize pictureSize(const QTableWidget& table)
{
    // One row more for the column names, and one pixel more for the closing grid line: a name
    // column of 50 and three columns put the last line at x = 218, so the width is 219.
    return {nameWidth(table) + table.columnCount() * kCellWidth + 1, kCellHeight * (table.rowCount() + 1) + 1};
}

void paintPicture(QPainter& g, const QTableWidget& table)
{
    const QSize size = pictureSize(table);
    const int left = nameWidth(table);
    const QFont font = pictureFont(table);
    const QFontMetrics m(font);
    g.save();
    g.setFont(font);
    g.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const QColor grid(200, 200, 200);
    for (int c = 0; c < table.columnCount(); ++c) {
        const QRect r(left + c * kCellWidth, 0, kCellWidth, kCellHeight);
        g.setPen(Qt::black);
        g.drawText(r, Qt::AlignCenter, fitted(m, headerText(table, c, Qt::Horizontal), kCellWidth));
    }
    for (int row = 0; row < table.rowCount(); ++row) {
        const int top = (row + 1) * kCellHeight;
        g.setPen(Qt::black);
        // Not elided: this width is exactly that of the widest name.
        g.drawText(QRect(kPad, top, left - 2 * kPad, kCellHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   headerText(table, row, Qt::Vertical));
        for (int c = 0; c < table.columnCount(); ++c) {
            const QRect r(left + c * kCellWidth, top, kCellWidth, kCellHeight);
            const QTableWidgetItem* item = table.item(row, c);
            if (!item)
                continue;
            // An item given no colour has an empty brush, drawn here as black on white.
            g.fillRect(r, item->background().style() == Qt::NoBrush ? QBrush(Qt::white) : item->background());
            g.setPen(item->foreground().style() == Qt::NoBrush ? QColor(Qt::black) : item->foreground().color());
            g.drawText(r, Qt::AlignCenter, item->text());
        }
    }
    // The grid comes after the fills, which would cover the lines along each cell's left and top
    // edges.
    g.setPen(grid);
    for (int c = 0; c <= table.columnCount(); ++c)
        g.drawLine(left + c * kCellWidth, kCellHeight, left + c * kCellWidth, size.height() - 1);
    for (int row = 0; row <= table.rowCount(); ++row)
        g.drawLine(left, (row + 1) * kCellHeight, size.width() - 1, (row + 1) * kCellHeight);
    g.restore();
}

}  // namespace matrixview
