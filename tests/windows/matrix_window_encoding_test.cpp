// The matrix view's choice of a CSV file's encoding, driven from the
// keyboard: Automatic first, a new choice reads the open file again, and a
// file refused in one encoding can be read in another.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "support/scratch_dir.h"
#include "windows/matrix_window.h"

namespace {

const QString kFixtures = POLYCHORIC_SOURCE_DIR "/tests/import/fixtures/";

QStringList listed(const windows::MatrixWindow& w)
{
    QStringList names;
    for (int i = 0; i < w.itemList()->count(); ++i)
        names << w.itemList()->item(i)->text();
    return names;
}

TEST(MatrixWindowEncoding, AChoiceReadsTheFileAgainInThatEncoding)
{
    windows::MatrixWindow w;
    w.show();
    QComboBox* box = w.encodingBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), "Automatic");
    EXPECT_EQ(box->count(), 4);

    // Half-width katakana in Shift-JIS: the guess reads them as such.
    ASSERT_TRUE(w.openData(kFixtures + "katakana_sjis.csv")) << w.statusText().toStdString();
    EXPECT_EQ(listed(w).front(), QString::fromUtf8("\uFF83\uFF9E\uFF70\uFF80"));

    // Down to Windows-1252: the same bytes as Western letters.
    box->setFocus();
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentText(), "Windows-1252");
    EXPECT_EQ(listed(w).front(), QString::fromUtf8("\u00C3\u00DE\u00B0\u00C0"));
    EXPECT_TRUE(w.runButton()->isEnabled());

    // UTF-8: the file is refused, its line named; Shift-JIS reads it again.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->currentText(), "UTF-8");
    EXPECT_TRUE(w.statusText().contains("line 1 cannot be read as UTF-8")) << w.statusText().toStdString();
    EXPECT_EQ(w.itemList()->count(), 0);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentText(), "Shift-JIS");
    EXPECT_EQ(listed(w).front(), QString::fromUtf8("\uFF83\uFF9E\uFF70\uFF80"));
}

// Placed after the existing controls: they keep their tab order, the box
// comes after them.
TEST(MatrixWindowEncoding, TheBoxComesAfterTheOtherControlsInTheTabOrder)
{
    windows::MatrixWindow w;
    w.show();
    int steps = 0;
    bool pictureSeen = false;
    for (QWidget* at = w.runButton(); at != w.encodingBox() && steps < 50; at = at->nextInFocusChain(), ++steps)
        pictureSeen = pictureSeen || at == w.pictureButton();
    EXPECT_TRUE(pictureSeen);
    EXPECT_LT(steps, 50);
}

}  // namespace
