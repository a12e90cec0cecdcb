/*
 * Lays out and paints a table of optional coloured cells on a fixed pixel grid. The size and the
 * painting take the same name column width and cell constants, so the two must change together.
 * Painting runs from the white ground through the column names, then each row's name and cells, to
 * the grid lines, and leaves the painter's state as it was.
 */
#include "pictures/matrix_picture.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace pictures {

namespace {

constexpr int kCellWidth = 56;
constexpr int kCellHeight = 30;
constexpr int kPad = 6;

int rowCount(const PictureTable& table) { return static_cast<int>(table.rows.size()); }
int columnCount(const PictureTable& table) { return static_cast<int>(table.columns.size()); }

// The row names' column: as wide as the widest name.
int nameWidth(const PictureTable& table)
{
    const QFontMetrics m(table.font);
    int widest = 0;
    for (const QString& name : table.rows)
        widest = std::max(widest, m.horizontalAdvance(name));
    return widest + 2 * kPad;
}

// Column names wider than a cell are elided rather than overlapping.
QString fitted(const QFontMetrics& m, const QString& text, int width)
{
    return m.elidedText(text, Qt::ElideRight, width - 4);
}

}  // namespace

QSize pictureSize(const PictureTable& table)
{
    // The extra pixel each way holds the closing grid line: with a 40 pixel name column, 3 columns
    // and 2 rows, the size is 209 by 91 and the last lines lie at 208 and 90.
    return {nameWidth(table) + columnCount(table) * kCellWidth + 1, kCellHeight * (rowCount(table) + 1) + 1};
}

void paintPicture(QPainter& g, const PictureTable& table)
{
    const QSize size = pictureSize(table);
    const int left = nameWidth(table);
    const QFont& font = table.font;
    const QFontMetrics m(font);
    g.save();
    g.setFont(font);
    g.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const QColor grid(200, 200, 200);
    for (int c = 0; c < columnCount(table); ++c) {
        const QRect r(left + c * kCellWidth, 0, kCellWidth, kCellHeight);
        g.setPen(Qt::black);
        g.drawText(r, Qt::AlignCenter, fitted(m, table.columns[c], kCellWidth));
    }
    for (int row = 0; row < rowCount(table); ++row) {
        const int top = (row + 1) * kCellHeight;
        g.setPen(Qt::black);
        g.drawText(QRect(kPad, top, left - 2 * kPad, kCellHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   table.rows[row]);
        for (int c = 0; c < columnCount(table); ++c) {
            const QRect r(left + c * kCellWidth, top, kCellWidth, kCellHeight);
            // Cells lie row by row, so with 3 columns the cell in row 1, column 2 is entry 5; the
            // vector needs rows times columns entries.
            const std::optional<PictureCell>& cell =
                table.cells[static_cast<std::size_t>(row) * table.columns.size() + static_cast<std::size_t>(c)];
            if (!cell)
                continue;
            g.fillRect(r, cell->background.style() == Qt::NoBrush ? QBrush(Qt::white) : cell->background);
            g.setPen(cell->foreground.style() == Qt::NoBrush ? QColor(Qt::black) : cell->foreground.color());
            g.drawText(r, Qt::AlignCenter, cell->text);
        }
    }
    // The grid comes after the cells because their fills would cover it.
    g.setPen(grid);
    for (int c = 0; c <= columnCount(table); ++c)
        g.drawLine(left + c * kCellWidth, kCellHeight, left + c * kCellWidth, size.height() - 1);
    for (int row = 0; row <= rowCount(table); ++row)
        g.drawLine(left, (row + 1) * kCellHeight, size.width() - 1, (row + 1) * kCellHeight);
    g.restore();
}

}  // namespace pictures
