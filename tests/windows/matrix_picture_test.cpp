// The saved picture of the matrix holds every cell in its own colour: also
// the cells scrolled out of a small window, and the selected cell, which the
// window itself shows in the selection's colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTableWidget>
#include <QTest>

#include <set>

#include "windows/matrix_table_picture.h"

namespace {

QRgb cellColour(int row, int column) { return qRgb(row * 9 + 5, column * 9 + 5, 200); }

TEST(MatrixPicture, EveryCellInItsColourWhateverTheWindowShows)
{
    constexpr int n = 25;
    QTableWidget table(n, n);
    QStringList names;
    for (int k = 0; k < n; ++k)
        names << QString("item%1").arg(k + 1);
    table.setHorizontalHeaderLabels(names);
    table.setVerticalHeaderLabels(names);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            auto* item = new QTableWidgetItem("0.50");
            item->setBackground(QColor(cellColour(r, c)));
            table.setItem(r, c, item);
        }
    table.resize(300, 200);  // shows a few cells only
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    table.setCurrentCell(3, 4);
    table.item(3, 4)->setSelected(true);

    const QSize size = windows::pictureSize(table);
    EXPECT_GT(size.width(), 25 * 40) << "room for 25 columns";
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter g(&image);
    windows::paintPicture(g, table);
    g.end();

    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y) | 0xff000000u);
    int missing = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (!seen.count(cellColour(r, c))) {
                ++missing;
                ADD_FAILURE() << "cell " << r << "," << c << " is not in the picture";
            }
    EXPECT_EQ(missing, 0);
    // Painted to its edges: the corners are not the black the image began with.
    EXPECT_NE(image.pixel(image.width() - 1, 0), qRgb(0, 0, 0));
    EXPECT_NE(image.pixel(image.width() - 1, image.height() - 1), qRgb(0, 0, 0));
}

}  // namespace
