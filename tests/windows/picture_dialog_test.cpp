// The graph window's Save offers every picture format with BMP first and
// writes the one the user chose, as the user chooses it in the dialog.
#include "windows/picture_dialog.h"

#include "platform/qt_fonts.h"
#include "windows/distri_r.h"
#include "windows/pooled_draws.h"
#include "support/scratch_dir_qt.h"
#include "support/when_modal.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A file that cannot be opened gives an empty array, which fails the startsWith check below, so a
// picture that was never written shows up as a failed case.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PictureDialog, SaveOffersEveryFormatAndWritesTheChosenOne)
{
    platform::installJapaneseFontSubstitutions();
    testsupport::ScratchDir dir;
    const auto path = [&dir](const QString& name) { return testsupport::qPath(dir, name); };
    // A posterior around 0.3, ascending.
    std::vector<double> s(4000);
    // Evenly spaced midpoints, symmetric about 0.3: the first is 0.2 + 0.2 * 0.5 / 4000 = 0.200025
    // and the last 0.399975.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.3 + 0.2 * (static_cast<double>(i) + 0.5) / static_cast<double>(s.size()) - 0.1;
    // Both globals are filled before the window is built and drawn, and the count must match the
    // length of the vector.
    cmmn::smpls_rho = s;
    cmmn::n_smpls = static_cast<int>(s.size());
    Distri_r window;
    window.placePictureArea(120, 0, 700, 400);
    window.DrawDistri_r();
    const struct {
        QString filter;   // chosen in the dialog
        QString typed;
        QString written;
        QByteArray magic;
    } cases[] = {
        {"Bitmap File (*.bmp)", "a", "a.bmp", "BM"},
        {"PNG File (*.png)", "b", "b.png", "\x89PNG"},
        {"SVG File (*.svg)", "c", "c.svg", "<?xml"},
        {"PDF File (*.pdf)", "d", "d.pdf", "%PDF-"},
        {"Bitmap File (*.bmp)", "e.pdf", "e.pdf", "%PDF-"},  // the extension decides
        {"PNG File (*.png)", "f.dat", "f.dat", "\x89PNG"},   // else the filter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QStringList offered;
        QString selected;
        // The handler is set up before the click, because click() does not return while a modal
        // dialog it opened is still running.
        testsupport::whenModal<QFileDialog>([&](QFileDialog* fd) {
            offered = fd->nameFilters();
            selected = fd->selectedNameFilter();
            // As a user picks it: the arrow keys on the file type box.
            auto* types = fd->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            // A failed ASSERT leaves only this lambda, not the test.
            ASSERT_NE(types, nullptr);
            // Only Down is pressed, so this relies on starting at BMP; PDF takes three presses,
            // and the bound ends the loop if the filter never appears.
            for (int i = 0; i < 4 && types->currentText() != c.filter; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            // Armed before the file dialog is accepted, since accepting it lets the save go on to
            // its message box.
            testsupport::whenModal<QMessageBox>(testsupport::pressOk(nullptr));
            testsupport::acceptFileDialog(fd, path(c.typed));
        });
        window.buttonSave->click();
        EXPECT_TRUE(testsupport::dialogsAnswered());
        EXPECT_EQ(offered, (QStringList{"Bitmap File (*.bmp)", "PNG File (*.png)", "SVG File (*.svg)",
                                        "PDF File (*.pdf)"}));
        EXPECT_EQ(selected, "Bitmap File (*.bmp)") << "every Save starts with BMP";
        EXPECT_TRUE(bytesOf(path(c.written)).startsWith(c.magic)) << c.written.toStdString();
    }
    // Beyond the leading bytes, the first case's pixels are compared too; the conversion matters
    // because QImage equality also depends on the format.
    QImage bmp;
    ASSERT_TRUE(bmp.load(path("a.bmp")));
    EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), window.picture());
}

}  // namespace
