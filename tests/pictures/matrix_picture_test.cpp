// The matrix picture from a plain table: each cell in its colour or the
// table's white, a cell without an item left white, the grid around them.
#include "pictures/matrix_picture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The number of pixels of `colour` inside `r`.
int pixelsOf(const QImage& image, QRect r, QRgb colour)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) | 0xff000000u) == colour;
    return n;
}

TEST(MatrixPicture, CellsKeepTheirColoursAndAMissingCellStaysWhite)
{
    const QRgb teal = qRgb(20, 120, 140);
    pictures::PictureTable table;
    table.font.setPixelSize(13);
    table.columns = {"first", "second"};
    table.rows = {"a", "b"};
    table.cells = {pictures::PictureCell{"0.50", QBrush(QColor(teal)), QBrush()},
                   pictures::PictureCell{"0.25", QBrush(), QBrush(QColor(Qt::red))}, std::nullopt,
                   pictures::PictureCell{"1.00", QBrush(QColor(teal)), QBrush(QColor(Qt::white))}};
    const QSize size = pictures::pictureSize(table);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter g(&image);
    pictures::paintPicture(g, table);
    g.end();

    // The cells' columns start after the row names and are equally wide.
    const int cellWidth = 56, cellHeight = 30;
    const int left = size.width() - 1 - 2 * cellWidth;
    ASSERT_GT(left, 0);
    EXPECT_EQ(size.height(), 3 * cellHeight + 1);
    const auto cell = [&](int row, int column) {
        return QRect(left + column * cellWidth + 1, (row + 1) * cellHeight + 1, cellWidth - 1, cellHeight - 1);
    };
    const int area = (cellWidth - 1) * (cellHeight - 1);
    EXPECT_GT(pixelsOf(image, cell(0, 0), teal), area / 2);
    EXPECT_GT(pixelsOf(image, cell(1, 1), teal), area / 2);
    EXPECT_GT(pixelsOf(image, cell(0, 1), qRgb(255, 255, 255)), area / 2) << "no brush: the table's white";
    EXPECT_GT(pixelsOf(image, cell(0, 1), qRgb(255, 0, 0)), 0) << "its figure in its own colour";
    EXPECT_EQ(pixelsOf(image, cell(1, 0), qRgb(255, 255, 255)), area) << "no item: white, no figure";
    EXPECT_GT(pixelsOf(image, QRect(QPoint(0, 0), size), qRgb(0, 0, 0)), 0) << "names and figures in black";
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "painted to its corner";
}

}  // namespace
