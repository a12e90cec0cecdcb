// The matrix view driven as a user drives it: a data file opened, items
// unchecked, a run to its end with the progress bar, the coloured table with
// the interval on hover, a cancelled run that keeps what finished, and the
// files and the picture saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <limits>
#include <thread>

#include <sys/resource.h>

#include "matrix/definiteness.h"
#include "matrix/matrix_files.h"
#include "import/data_file.h"
#include "import/item_coding.h"
#if POLYCHORIC_HAVE_READSTAT
#include "import/package_writer.h"
#endif
#include "platform/number_text.h"
#include "support/scratch_dir.h"
#include "texts/diagnostics_text.h"
#include "texts/package_write_text.h"
#include "support/matrix_export.h"
#include "support/when_modal.h"
#include "windows/distri_r.h"
#include "windows/matrix_table_picture.h"
#include "windows/matrix_window.h"
#include "pictures/picture_file.h"

namespace {

std::string surveyCsv()
{
    std::string csv = "id,q1,q2,q3,note\n";
    for (int i = 0; i < 60; ++i) {
        const int a = i % 4 + 1;
        csv += std::to_string(500 + i) + "," + std::to_string(a) + "," + std::to_string(i % 5 == 0 ? a % 4 + 1 : a) + ","
               + (i % 10 == 3 ? "" : std::to_string((i % 7) % 3 + 1)) + ",ok\n";
    }
    return csv;
}

QListWidgetItem* entry(QListWidget* list, const QString& name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name)
            return list->item(i);
    return nullptr;
}

// The four chains a pair, whose runs last long enough to be stopped or timed.
void chooseChains(windows::MatrixWindow& w)
{
    w.methodBox()->setCurrentIndex(w.methodBox()->findData(static_cast<int>(engine::Method::mcmc)));
}

// Runs the window's checked items to the end: false if it did not finish.
bool runToEnd(windows::MatrixWindow& w)
{
    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    w.startRun();
    return finished.wait(120000);
}

// The survey, written as survey.csv in `dir`, opened in the shown window and
// run to the end with its default items: false if any step failed.
bool runSurveyShown(windows::MatrixWindow& w, const testsupport::ScratchDir& dir)
{
    const std::string data = dir.file("survey.csv");
    testsupport::writeBytes(data, surveyCsv());
    w.show();
    return w.openData(QString::fromStdString(data)) && runToEnd(w);
}

// Two items of 60 categories each: one pair that takes far longer than any
// wait of a test, so that only a stop ends it in time.
void writeWidePair(const std::string& path)
{
    std::string csv = "a,b\n";
    for (int i = 0; i < 120; ++i)
        csv += std::to_string(i % 60) + "," + std::to_string((i * 7) % 60) + "\n";
    testsupport::writeBytes(path, csv);
}

// An identifier column of 25 distinct values beside two items of 4 and 3
// categories, 25 cases.
void writeIdentifierSurvey(const std::string& path)
{
    std::string csv = "id,q1,q2\n";
    for (int i = 0; i < 25; ++i)
        csv += std::to_string(100 + i) + "," + std::to_string(i % 4 + 1) + "," + std::to_string((i / 2) % 3 + 1) + "\n";
    testsupport::writeBytes(path, csv);
}

const QString kStillRunning = "The correlation matrix is still running.\nStop it and close the window? The pairs "
                              "that have finished are not kept (Cancel keeps them for export).";
const QString kNotExported = "The correlation matrix has not been exported.\nClose the window? Its pairs are not "
                             "kept (Export tables saves them).";

TEST(MatrixWindow, RunsTheCheckedItemsAndColoursTheTable)
{
    testsupport::ScratchDir dir;
    const std::string data = dir.file("survey.csv");
    testsupport::writeBytes(data, surveyCsv());
    windows::MatrixWindow w;
    w.show();
    ASSERT_TRUE(w.openData(QString::fromStdString(data))) << w.statusText().toStdString();
    ASSERT_EQ(w.itemList()->count(), 5);
    EXPECT_EQ(entry(w.itemList(), "id")->checkState(), Qt::Unchecked);
    EXPECT_NE(entry(w.itemList(), "id")->toolTip().indexOf("distinct values"), -1);
    EXPECT_EQ(entry(w.itemList(), "note")->flags() & Qt::ItemIsEnabled, Qt::NoItemFlags);
    EXPECT_EQ(entry(w.itemList(), "q1")->checkState(), Qt::Checked);
    chooseChains(w);

    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    QTest::mouseClick(w.runButton(), Qt::LeftButton);
    EXPECT_TRUE(w.cancelButton()->isEnabled());
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(w.progressBar()->value(), 3);
    EXPECT_EQ(w.progressBar()->maximum(), 3);
    ASSERT_EQ(w.table()->rowCount(), 3);
    EXPECT_EQ(w.table()->horizontalHeaderItem(1)->text(), "q2");
    EXPECT_EQ(w.table()->item(1, 1)->text(), "1.00");
    const matrix::PairResult& p = w.lastRun()->pairs[0];
    ASSERT_EQ(p.status, matrix::PairStatus::estimated);
    // Both halves of the table show the same pair, coloured by its mean.
    const QTableWidgetItem* cell = w.table()->item(0, 1);
    EXPECT_EQ(cell->text().left(4), w.table()->item(1, 0)->text().left(4));
    EXPECT_EQ(cell->background().color(), w.table()->item(1, 0)->background().color());
    ASSERT_TRUE(p.figures.mean.has_value());
    ASSERT_GT(*p.figures.mean, 0.5);  // q2 repeats q1 in four cases of five
    EXPECT_LT(cell->background().color().red(), 150);  // a strong positive mean is deep blue
    EXPECT_GT(cell->background().color().blue(), 150);
    EXPECT_NE(cell->toolTip().indexOf("95% interval ["), -1) << cell->toolTip().toStdString();
    EXPECT_NE(cell->toolTip().indexOf("n = 60"), -1);

    // A double click opens the pair's graph window on its own draws, with no
    // report to write to and its diagnostics at hand, over the matrix view.
    bool viewed = false;
    testsupport::whenModal<Distri_r>([&](Distri_r* view) {
        EXPECT_EQ(view->parent(), &w);
        // The window draws its opening pass while it opens; look once it has.
        auto* poll = new QTimer(view);
        QObject::connect(poll, &QTimer::timeout, [&viewed, view, poll] {
            if (view->picture().isNull())
                return;
            poll->stop();
            viewed = true;
            EXPECT_EQ(view->fout, nullptr);
            EXPECT_EQ(view->windowTitle(), "q1 – q2");
            EXPECT_TRUE(view->buttonDiagnostics->isVisible());
            view->buttonClose->click();
        });
        poll->start(20);
    }, 60000);
    w.showPair(0, 1);
    EXPECT_TRUE(QTest::qWaitFor([&viewed] { return viewed; }, 60000));

    const QString prefix = QString::fromStdString(dir.file("out"));
    ASSERT_TRUE(testsupport::exportAndWait(w, prefix));
    EXPECT_TRUE(std::filesystem::exists(dir.file("out-pairs.csv")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("out-matrix.csv")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("out.json")));
    ASSERT_TRUE(w.savePicture(QString::fromStdString(dir.file("m.png"))));
    ASSERT_TRUE(w.savePicture(QString::fromStdString(dir.file("m.svg"))));
    EXPECT_EQ(testsupport::readBytes(dir.file("m.png")).substr(1, 3), "PNG");
    EXPECT_NE(testsupport::readBytes(dir.file("m.svg")).find("<svg"), std::string::npos);
}

// Two wide items a and b, whose pair outlasts any wait of a test, beside
// two small ones: c and d, checked by default. The two pairs of d finish
// first; Cancel then keeps them, stops a–b, and c, unchecked, stays out.
// Cancel comes only once those two pairs have ended, so that neither a fast
// machine nor a loaded one changes what there is to keep.
TEST(MatrixWindow, CancelKeepsWhatFinishedAndUncheckedItemsStayOut)
{
    testsupport::ScratchDir dir;
    const std::string data = dir.file("wide.csv");
    std::string csv = "a,b,c,d\n";
    for (int i = 0; i < 60; ++i)
        csv += std::to_string(i) + "," + std::to_string((i * 7) % 60) + "," + std::to_string(i % 3 + 1) + ","
               + std::to_string(i % 2 + 1) + "\n";
    testsupport::writeBytes(data, csv);
    windows::MatrixWindow w;
    ASSERT_TRUE(w.openData(QString::fromStdString(data)));
    ASSERT_EQ(entry(w.itemList(), "c")->checkState(), Qt::Checked);
    entry(w.itemList(), "a")->setCheckState(Qt::Checked);
    entry(w.itemList(), "b")->setCheckState(Qt::Checked);
    entry(w.itemList(), "c")->setCheckState(Qt::Unchecked);
    chooseChains(w);
    w.longRunSeconds = 1e9;  // no question before the run
    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    w.startRun();
    // The deadline only guards against a hang: the condition is what counts.
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.progressBar()->value() >= 2; }, 240000)) << w.statusText().toStdString();
    w.cancelRun();
    ASSERT_TRUE(finished.wait(120000));
    ASSERT_TRUE(w.lastRun().has_value());
    EXPECT_TRUE(w.lastRun()->cancelled);
    ASSERT_EQ(w.table()->rowCount(), 3);
    EXPECT_EQ(w.table()->horizontalHeaderItem(2)->text(), "d");
    const auto& pairs = w.lastRun()->pairs;
    ASSERT_EQ(pairs.size(), 3u);
    for (const matrix::PairResult& p : pairs) {
        const bool wide = p.first == 0 && p.second == 1;
        EXPECT_EQ(p.status, wide ? matrix::PairStatus::cancelled : matrix::PairStatus::estimated)
            << p.first << "–" << p.second;
    }
    EXPECT_NE(w.statusText().indexOf("2 of 3 pairs estimated"), -1) << w.statusText().toStdString();
    EXPECT_NE(w.statusText().indexOf("Cancelled"), -1) << w.statusText().toStdString();
}

// Pairs that finish once Cancel is pressed, or whose news is still queued
// then, count on the bar as in the status line; what finished can be
// exported, marked as a cancelled run. Once the first pair is shown the
// window's thread sleeps while the run goes on, so that Cancel comes with
// pairs finished and not yet shown.
TEST(MatrixWindow, AfterCancelTheBarCountsTheFinishedPairsAndTheyCanBeExported)
{
    testsupport::ScratchDir dir;
    const std::string data = dir.file("survey.csv");
    std::string csv = "a,b,c,d,e,f\n";
    for (int i = 0; i < 40; ++i)
        for (int k = 0; k < 6; ++k)
            csv += std::to_string((i + k * (i % 3)) % 3 + 1) + (k == 5 ? "\n" : ",");
    testsupport::writeBytes(data, csv);
    windows::MatrixWindow w;
    ASSERT_TRUE(w.openData(QString::fromStdString(data)));
    chooseChains(w);
    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    w.startRun();
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.progressBar()->value() >= 1; }, 120000));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    w.cancelRun();
    ASSERT_TRUE(finished.wait(120000));
    int kept = 0;
    for (const matrix::PairResult& p : w.lastRun()->pairs)
        kept += p.status != matrix::PairStatus::cancelled ? 1 : 0;
    EXPECT_EQ(w.progressBar()->value(), kept);
    EXPECT_TRUE(w.exportButton()->isEnabled());
    if (w.lastRun()->cancelled) {
        EXPECT_NE(w.statusText().indexOf("exported"), -1) << w.statusText().toStdString();
    }
    ASSERT_TRUE(testsupport::exportAndWait(w, QString::fromStdString(dir.file("part"))));
    if (w.lastRun()->cancelled) {
        EXPECT_NE(testsupport::readBytes(dir.file("part.json")).find("\"cancelled\": true"), std::string::npos);
    }
}

// Under a decimal comma every figure of the view has the comma, the check's
// eigenvalue as well as the cells and the times; the files keep the point.
// A tooltip starts each warning's line with the mark that warning gives a
// cell alone: the sparse table's lighter one for it, the strong one else.
TEST(MatrixWindow, OneNotationInTheViewAndTheTooltipsMarksAsTheCells)
{
    struct Restore {
        platform::RegionalSymbols before = platform::userSymbols();
        ~Restore() { platform::setUserSymbols(before); }
    } restore;
    const platform::RegionalSymbols comma{",", "-"};
    platform::setUserSymbols(comma);
    testsupport::ScratchDir dir;
    windows::MatrixWindow w;
    ASSERT_TRUE(runSurveyShown(w, dir)) << w.statusText().toStdString();

    const QRegularExpression point(R"(\d\.\d)");
    const QRegularExpression decimalComma(R"(\d,\d)");
    EXPECT_TRUE(w.checkText().contains("Smallest eigenvalue")) << w.checkText().toStdString();
    EXPECT_FALSE(w.checkText().contains(point)) << w.checkText().toStdString();
    EXPECT_TRUE(w.checkText().contains(decimalComma)) << w.checkText().toStdString();
    EXPECT_FALSE(w.statusText().contains(point)) << w.statusText().toStdString();
    EXPECT_TRUE(w.statusText().contains(QRegularExpression(R"( in \d+,\d s by the exact method\.)")))
        << w.statusText().toStdString();

    using diagnostics::WarningKind;
    int sparseOnly = 0;
    const int n = w.table()->rowCount();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const QTableWidgetItem* cell = w.table()->item(i, j);
            EXPECT_FALSE(cell->text().contains(point)) << cell->text().toStdString();
            EXPECT_FALSE(cell->toolTip().contains(point)) << cell->toolTip().toStdString();
            if (i == j)
                continue;
            const matrix::PairResult& p = w.lastRun()->pairs[matrix::pairIndex(std::min(i, j), std::max(i, j), n)];
            QStringList lines = cell->toolTip().split('\n');
            ASSERT_EQ(lines.size(), 2 + static_cast<qsizetype>(p.warnings.size())) << cell->toolTip().toStdString();
            bool onlySparse = !p.warnings.empty();
            for (std::size_t k = 0; k < p.warnings.size(); ++k) {
                const diagnostics::Warning& warning = p.warnings[k];
                const bool sparse = warning.kind == WarningKind::ExpectedCountsLow;
                onlySparse = onlySparse && sparse;
                EXPECT_EQ(lines[static_cast<qsizetype>(k) + 2].toStdString(),
                          (sparse ? "° " : "! ") + texts::warningText(warning, comma));
            }
            sparseOnly += onlySparse ? 1 : 0;
            EXPECT_EQ(cell->text().endsWith(" °"), onlySparse) << cell->text().toStdString();
            EXPECT_EQ(cell->text().endsWith(" !"), !onlySparse && !p.warnings.empty()) << cell->text().toStdString();
        }
    EXPECT_GT(sparseOnly, 0) << "the survey's tables are sparse for the G² test";

    ASSERT_TRUE(testsupport::exportAndWait(w, QString::fromStdString(dir.file("out"))));
    const std::string json = testsupport::readBytes(dir.file("out.json"));
    EXPECT_NE(json.find("Smallest eigenvalue of the matrix of posterior means: 0."), std::string::npos) << json;
}

// The prefix typed for Export names no file of its own: the question asked
// is about the three files that would be replaced, and No keeps every one of
// them. An output that is the data file itself is refused without a question.
TEST(MatrixWindow, ExportAsksAboutTheFilesItWouldReplaceAndNeverTakesTheDataFile)
{
    testsupport::ScratchDir dir;
    windows::MatrixWindow w;
    ASSERT_TRUE(runSurveyShown(w, dir)) << w.statusText().toStdString();

    // The user's own files: one named as the prefix, one as an output.
    const std::string mine = dir.file("mine");
    testsupport::writeBytes(mine, "my notes\n");
    testsupport::writeBytes(dir.file("mine-matrix.csv"), "my matrix\n");
    QStringList questions;
    testsupport::whenModal<QFileDialog>([&questions, &mine](QFileDialog* dialog) {
        testsupport::whenModal<QMessageBox>([&questions](QMessageBox* box) {
            questions << box->text();
            box->button(QMessageBox::No)->click();
            // A No to a question of the file dialog leaves it open.
            QTimer::singleShot(0, [] {
                if (auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                    open->reject();
            });
        });
        testsupport::acceptFileDialog(dialog, QString::fromStdString(mine));
    });
    QTest::mouseClick(w.exportButton(), Qt::LeftButton);
    EXPECT_TRUE(testsupport::dialogsAnswered());
    EXPECT_EQ(questions, QStringList{"mine-matrix.csv already exists.\nDo you want to replace it?"});
    EXPECT_EQ(testsupport::readBytes(mine), "my notes\n");
    EXPECT_EQ(testsupport::readBytes(dir.file("mine-matrix.csv")), "my matrix\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("mine-pairs.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("mine.json")));

    // Yes replaces it; the file named as the prefix stays as it was.
    QString asked;
    testsupport::whenModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    ASSERT_TRUE(testsupport::exportAndWait(w, QString::fromStdString(mine))) << w.statusText().toStdString();
    EXPECT_EQ(asked, "mine-matrix.csv already exists.\nDo you want to replace it?");
    EXPECT_EQ(testsupport::readBytes(dir.file("mine-matrix.csv")).substr(0, 10), ",q1,q2,q3\n");
    EXPECT_EQ(testsupport::readBytes(mine), "my notes\n");

    // All three there: one question names them all.
    asked.clear();
    testsupport::whenModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(testsupport::exportAndWait(w, QString::fromStdString(mine)));
    EXPECT_EQ(asked, "mine-pairs.csv, mine-matrix.csv and mine.json already exist.\nDo you want to replace them?");

    // The data file under an output's name: refused, the data kept.
    const std::string named = dir.file("d-pairs.csv");
    testsupport::writeBytes(named, surveyCsv());
    ASSERT_TRUE(w.openData(QString::fromStdString(named)));
    ASSERT_TRUE(runToEnd(w));
    bool questioned = false;
    testsupport::whenModal<QMessageBox>([&questioned](QMessageBox* box) {
        questioned = true;
        box->button(QMessageBox::No)->click();
    }, 500);
    EXPECT_FALSE(testsupport::exportAndWait(w, QString::fromStdString(dir.file("d"))));
    QTest::qWait(600);  // the watch for a question ends within this test
    EXPECT_FALSE(questioned);
    EXPECT_EQ(testsupport::readBytes(named), surveyCsv());
    EXPECT_FALSE(std::filesystem::exists(dir.file("d.json")));
    EXPECT_TRUE(w.statusText().contains("is the data file")) << w.statusText().toStdString();
}

// A failed export names the file and the system's reason, in the words of
// the command line's export and the pictures' saves; a full disk (here a
// file-size limit, which fails writes the same way) is told as the system
// tells it, and the earlier file of that name is kept whole.
TEST(MatrixWindow, AFailedExportSaysWhichFileAndWhy)
{
    testsupport::ScratchDir dir;
    windows::MatrixWindow w;
    ASSERT_TRUE(runSurveyShown(w, dir)) << w.statusText().toStdString();

    const std::string none = dir.file("none");
    EXPECT_FALSE(testsupport::exportAndWait(w, QString::fromStdString(none + "/out")));
    EXPECT_EQ(w.statusText().toStdString(),
              none + "/out-pairs.csv could not be saved: No such file or directory");

    const std::string pairs = dir.file("full-pairs.csv");
    testsupport::writeBytes(pairs, "my pairs\n");
    testsupport::whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old;
    lim.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &lim);
    const bool exported = testsupport::exportAndWait(w, QString::fromStdString(dir.file("full")));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(exported);
    EXPECT_EQ(w.statusText().toStdString(), pairs + " could not be saved: File too large");
    EXPECT_EQ(testsupport::readBytes(pairs), "my pairs\n");
}

// Picking an earlier export's file in the dialog means its prefix: the
// question is about that export's files, and nothing new appears beside them.
TEST(MatrixWindow, ExportOverAnEarlierExportsFileMeansItsPrefix)
{
    testsupport::ScratchDir dir;
    windows::MatrixWindow w;
    ASSERT_TRUE(runSurveyShown(w, dir)) << w.statusText().toStdString();
    testsupport::writeBytes(dir.file("mine-pairs.csv"), "my pairs\n");
    QStringList questions;
    testsupport::whenModal<QFileDialog>([&questions, &dir](QFileDialog* dialog) {
        testsupport::whenModal<QMessageBox>([&questions](QMessageBox* box) {
            questions << box->text();
            box->button(QMessageBox::No)->click();
        });
        testsupport::acceptFileDialog(dialog, QString::fromStdString(dir.file("mine-pairs.csv")));
    });
    QTest::mouseClick(w.exportButton(), Qt::LeftButton);
    EXPECT_TRUE(testsupport::dialogsAnswered());
    EXPECT_EQ(questions, QStringList{"mine-pairs.csv already exists.\nDo you want to replace it?"})
        << w.statusText().toStdString();
    EXPECT_EQ(testsupport::readBytes(dir.file("mine-pairs.csv")), "my pairs\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("mine-pairs.csv-pairs.csv")));
}

// Save picture as in the graph window: a bare name takes the ending of the
// type chosen in the dialog, an ending of a picture format decides the
// format, and another ending gets the chosen type's format. A PDF is a
// drawing of one page the picture's size, with no bitmap in it.
TEST(MatrixWindow, SavePictureWritesTheTypeChosenInTheDialog)
{
    if (!pictures::svgPicturesBuilt())
        GTEST_SKIP() << "this build writes no SVG";
    testsupport::ScratchDir dir;
    windows::MatrixWindow w;
    ASSERT_TRUE(runSurveyShown(w, dir)) << w.statusText().toStdString();
    const struct {
        QString filter;
        std::string typed;
        std::string written;
        std::string magic;
    } cases[] = {
        {"PNG picture (*.png)", "a", "a.png", "\x89PNG"},
        {"SVG drawing (*.svg)", "b", "b.svg", "<?xml"},
        {"SVG drawing (*.svg)", "c.png", "c.png", "\x89PNG"},  // the ending decides
        {"PNG picture (*.png)", "d.SVG", "d.SVG", "<?xml"},
        {"SVG drawing (*.svg)", "e.dat", "e.dat", "<?xml"},  // else the type chosen
        {"PDF drawing (*.pdf)", "f", "f.pdf", "%PDF-"},
        {"PNG picture (*.png)", "g.pdf", "g.pdf", "%PDF-"},
        {"PDF drawing (*.pdf)", "h.bmp", "h.bmp", "BM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        testsupport::whenModal<QFileDialog>([&](QFileDialog* fd) {
            auto* types = fd->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            for (int i = 0; i < 3 && types->currentText() != c.filter; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            testsupport::acceptFileDialog(fd, QString::fromStdString(dir.file(c.typed)));
        });
        QTest::mouseClick(w.pictureButton(), Qt::LeftButton);
        EXPECT_TRUE(testsupport::dialogsAnswered());
        ASSERT_TRUE(std::filesystem::exists(dir.file(c.written))) << w.statusText().toStdString();
        EXPECT_EQ(testsupport::readBytes(dir.file(c.written)).substr(0, c.magic.size()), c.magic);
    }
    const std::string pdf = testsupport::readBytes(dir.file("f.pdf"));
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos) << "drawn, not a bitmap";
    const QSize size = windows::pictureSize(*w.table());
    const QRegularExpression page(QString(R"(/MediaBox \[0 0 %1(\.0*)? %2(\.0*)?\])").arg(size.width()).arg(size.height()));
    EXPECT_TRUE(QString::fromLatin1(pdf.data(), static_cast<qsizetype>(pdf.size())).contains(page));
}

// A pair of two wide items takes many seconds: meanwhile the status line's
// time goes on, so that the run does not look stuck before its first pair.
TEST(MatrixWindow, TheTimeElapsedGoesOnWhileAPairIsUnderWay)
{
    testsupport::ScratchDir dir;
    const std::string data = dir.file("wide.csv");
    writeWidePair(data);
    windows::MatrixWindow w;
    w.show();
    ASSERT_TRUE(w.openData(QString::fromStdString(data)));
    entry(w.itemList(), "a")->setCheckState(Qt::Checked);
    entry(w.itemList(), "b")->setCheckState(Qt::Checked);
    chooseChains(w);
    w.longRunSeconds = 1e9;  // no question
    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    w.startRun();
    // Its table of 60 by 60 cells takes far longer than the first second.
    // The tick that says so may come late on a loaded machine: any second
    // counted will do.
    const QRegularExpression counted(R"( 0 of 1 pairs, [1-9][0-9]*\.[0-9] s elapsed\.)");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.statusText().contains(counted); }, 60000))
        << w.statusText().toStdString();
    EXPECT_EQ(w.progressBar()->value(), 0);
    EXPECT_TRUE(w.statusText().startsWith("Running… The chosen items a (60 categories) and b (60 categories)"))
        << w.statusText().toStdString();
    w.cancelRun();
    ASSERT_TRUE(finished.wait(120000));
}

// Closing while the pairs run asks, as the main window does; the run goes on
// while the question is open, No keeps it going, and Yes stops it and closes
// the window once it has ended.
TEST(MatrixWindow, ClosingDuringARunAsksAndYesStopsItAndCloses)
{
    testsupport::ScratchDir dir;
    writeWidePair(dir.file("wide.csv"));
    windows::MatrixWindow w;
    w.show();
    ASSERT_TRUE(w.openData(QString::fromStdString(dir.file("wide.csv"))));
    entry(w.itemList(), "a")->setCheckState(Qt::Checked);
    entry(w.itemList(), "b")->setCheckState(Qt::Checked);
    chooseChains(w);
    w.longRunSeconds = 1e9;  // no question before the run
    w.startRun();
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.statusText().startsWith("Running… "); }, 60000))
        << w.statusText().toStdString();

    for (QPushButton* close : w.findChildren<QPushButton*>())
        if (close->text() == "Close")
            QTest::mouseClick(close, Qt::LeftButton);
    QMessageBox* question = w.closingQuestion();
    ASSERT_NE(question, nullptr) << "no question";
    EXPECT_EQ(question->text(), kStillRunning);
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
    QTest::qWait(300);  // the window's thread is free while the question is open
    EXPECT_TRUE(w.running());
    question->button(QMessageBox::No)->click();
    QTest::qWait(300);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.running());

    QTest::keyClick(&w, Qt::Key_Escape);  // Escape closes a dialog: the same question
    question = w.closingQuestion();
    ASSERT_NE(question, nullptr) << "no question on Escape";
    EXPECT_EQ(question->text(), kStillRunning);
    question->button(QMessageBox::Yes)->click();
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.running() && !w.isVisible(); }, 60000))
        << w.statusText().toStdString();
    ASSERT_TRUE(w.lastRun().has_value());
    EXPECT_TRUE(w.lastRun()->cancelled);
}

// A finished run that was not exported is asked about too; once its tables
// are exported, or with nothing run, the window closes without a question.
// A run that ends while the question is open turns it into the question
// about the result.
TEST(MatrixWindow, ClosingAsksAboutAResultNotExported)
{
    testsupport::ScratchDir dir;
    windows::MatrixWindow w;
    w.show();
    w.close();
    EXPECT_EQ(w.closingQuestion(), nullptr) << "nothing to lose";
    EXPECT_FALSE(w.isVisible());

    ASSERT_TRUE(runSurveyShown(w, dir)) << w.statusText().toStdString();
    w.close();
    QMessageBox* question = w.closingQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), kNotExported);
    question->button(QMessageBox::No)->click();
    QTest::qWait(100);
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(testsupport::exportAndWait(w, QString::fromStdString(dir.file("out"))));
    w.close();
    EXPECT_EQ(w.closingQuestion(), nullptr);
    EXPECT_FALSE(w.isVisible());

    // Asked during a run that then ends: Yes closes without another question.
    w.show();
    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    w.startRun();
    w.close();
    question = w.closingQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), kStillRunning);
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(question->text(), kNotExported);
    question->button(QMessageBox::Yes)->click();
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, 60000));
    EXPECT_FALSE(w.lastRun()->cancelled) << "the run had ended by itself";
}

// The window writes the JSON the command line writes for the same file and
// items: its version, the threads asked for (all cores in both by default)
// and the columns the default choice skipped. Then another data file makes
// the old result go, so that nothing of it can be saved under the new name.
TEST(MatrixWindow, WritesTheCommandLinesJsonAndForgetsTheResultWithANewFile)
{
    testsupport::ScratchDir dir;
    const std::string data = dir.file("survey.csv");
    testsupport::writeBytes(data, surveyCsv());
    windows::MatrixWindow w;
    ASSERT_TRUE(w.openData(QString::fromStdString(data)));
    ASSERT_TRUE(runToEnd(w));
    ASSERT_TRUE(testsupport::exportAndWait(w, QString::fromStdString(dir.file("out"))));
    const std::string json = testsupport::readBytes(dir.file("out.json"));

    // What the command line passes to the writer without --items and --jobs.
    auto raw = import::readDataFile(data);
    auto items = import::chooseItems(std::get<import::RawTable>(raw), {});
    const import::ItemSet& set = std::get<import::ItemSet>(items);
    const platform::RegionalSymbols plain;
    const matrix::WarningWords words = [&plain](const diagnostics::Warning& x) {
        return texts::warningText(x, plain);
    };
    const std::string cli = matrix::matrixJson(set, *w.lastRun(), matrix::checkDefiniteness(*w.lastRun(), set.items.size()),
                                               {"polychoric-bayes " POLYCHORIC_VERSION, data, 0, 0, std::nullopt, engine::Method::exact}, words);
    EXPECT_EQ(json, cli);
    EXPECT_NE(json.find("\"program\": \"polychoric-bayes " POLYCHORIC_VERSION "\""), std::string::npos);
    const auto skipped = json.find("\"skipped_columns\"");
    ASSERT_NE(skipped, std::string::npos);
    EXPECT_NE(json.find("\"name\": \"id\"", skipped), std::string::npos) << json;
    EXPECT_NE(json.find("\"name\": \"note\"", skipped), std::string::npos) << json;

    const std::string other = dir.file("other.csv");
    testsupport::writeBytes(other, "a,b\n1,2\n2,1\n1,1\n2,2\n1,2\n");
    EXPECT_TRUE(w.exportButton()->isEnabled());
    ASSERT_TRUE(w.openData(QString::fromStdString(other)));
    EXPECT_FALSE(w.lastRun().has_value());
    EXPECT_EQ(w.table()->rowCount(), 0);
    EXPECT_TRUE(w.checkText().isEmpty()) << w.checkText().toStdString();
    EXPECT_EQ(w.statusText().indexOf("estimated"), -1) << w.statusText().toStdString();
    EXPECT_FALSE(w.exportButton()->isEnabled());
    EXPECT_FALSE(w.pictureButton()->isEnabled());
    EXPECT_FALSE(testsupport::exportAndWait(w, QString::fromStdString(dir.file("stale"))));
    EXPECT_FALSE(std::filesystem::exists(dir.file("stale.json")));
    EXPECT_EQ(w.fileText().toStdString(), other);

    // A refused file leaves no items, and no other file's name above them.
    const std::string bad = dir.file("bad.csv");
    testsupport::writeBytes(bad, "a,b\n1,2\n2,2.5\n1,1\n2,2\n");
    EXPECT_FALSE(w.openData(QString::fromStdString(bad)));
    EXPECT_EQ(w.itemList()->count(), 0);
    EXPECT_EQ(w.fileText().indexOf("other.csv"), -1) << w.fileText().toStdString();
    EXPECT_TRUE(w.statusText().startsWith(QString::fromStdString(bad + ": row 2 (line 3), column 2 (b): \"2.5\"")))
        << w.statusText().toStdString();
    EXPECT_FALSE(w.runButton()->isEnabled());
}

#if POLYCHORIC_HAVE_READSTAT
// An SPSS file's value labels name the categories in the item's details,
// beside the values; the user-missing code's label names no category.
TEST(MatrixWindow, ItemDetailsNameTheCategoriesByTheirValueLabels)
{
    testsupport::ScratchDir dir;
    const std::string data = dir.file("labelled.sav");
    const double none = std::numeric_limits<double>::quiet_NaN();
    import::WrittenVariable q1{"q1", {1, 2, 3, 3, 2, 1, none, 3, 2, 1}, {}, {}, {}, {}, {}};
    q1.labels = {{1, "disagree"}, {2, "neither"}, {3, "agree"}, {9, "no answer"}};
    q1.userMissing = {9};
    import::WrittenVariable q2{"q2", {1, 2, 2, 9, 3, 1, 2, 3, 3, 1}, {}, q1.labels, {9}, {}, {}};
    import::WrittenVariable q3{"q3", {4, 5, 4, 5, 5, 4, 4, 5, 4, 5}, {}, {}, {}, {}, {}};
    const auto unwritten = import::writePackageFile(data, import::PackageFormat::spss, {q1, q2, q3});
    ASSERT_FALSE(unwritten) << texts::packageWriteProblemText(data, *unwritten);

    windows::MatrixWindow w;
    w.show();
    ASSERT_TRUE(w.openData(QString::fromStdString(data))) << w.statusText().toStdString();
    // The first item is current once the file is open.
    const QString q1Details = "q1: 9 answers of 10 cases, 3 categories\n1 = disagree\n2 = neither\n3 = agree";
    EXPECT_EQ(w.itemDetails(), q1Details);
    w.itemList()->setCurrentRow(1);
    EXPECT_EQ(w.itemDetails(), "q2: 9 answers of 10 cases, 3 categories\n1 = disagree\n2 = neither\n3 = agree");
    w.itemList()->setCurrentRow(2);  // no labels: the values alone
    EXPECT_EQ(w.itemDetails(), "q3: 10 answers of 10 cases, 2 categories\nvalues 4, 5");

    ASSERT_TRUE(runToEnd(w));
    // The table's headers carry the same details on hover.
    ASSERT_EQ(w.table()->columnCount(), 3);
    EXPECT_EQ(w.table()->horizontalHeaderItem(0)->toolTip(), q1Details);
    EXPECT_EQ(w.table()->verticalHeaderItem(0)->toolTip(), q1Details);
}
#endif

// The colour drawn at a corner of cell (0, 1), inside its border.
QColor cellColour(QTableWidget& table)
{
    const QRect cell = table.visualItemRect(table.item(0, 1));
    const QPoint corner = table.viewport()->mapTo(&table, cell.topLeft() + QPoint(2, 2));
    return table.grab().toImage().pixelColor(corner);
}

// While a new run goes, the last result's table and eigenvalue line are
// marked as the previous result, not left to be read as the new one: the
// table is greyed as the rest of a disabled view, its cells without their
// colours, which come back with the run's result.
TEST(MatrixWindow, APreviousResultIsMarkedWhileTheNextRuns)
{
    testsupport::ScratchDir dir;
    windows::MatrixWindow w;
    ASSERT_TRUE(runSurveyShown(w, dir));
    const QString check = w.checkText();
    ASSERT_TRUE(w.table()->isEnabled());
    const QColor coloured = w.table()->item(0, 1)->background().color();
    const QColor greyed = w.table()->palette().color(QPalette::Disabled, QPalette::Base);
    ASSERT_NE(coloured, greyed);
    EXPECT_EQ(cellColour(*w.table()), coloured);
    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    w.startRun();
    ASSERT_TRUE(w.running());
    EXPECT_FALSE(w.table()->isEnabled());
    EXPECT_EQ(cellColour(*w.table()), greyed);
    EXPECT_TRUE(w.checkText().startsWith("Previous result")) << w.checkText().toStdString();
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_TRUE(w.table()->isEnabled());
    EXPECT_EQ(cellColour(*w.table()), coloured);
    EXPECT_EQ(w.checkText(), check);
}

// An identifier column left unchecked before the items: the details open on
// the first checked item, not on the identifier.
TEST(MatrixWindow, ItemDetailsOpenOnTheFirstCheckedItem)
{
    testsupport::ScratchDir dir;
    const std::string data = dir.file("survey.csv");
    writeIdentifierSurvey(data);
    windows::MatrixWindow w;
    w.show();
    ASSERT_TRUE(w.openData(QString::fromStdString(data)));
    ASSERT_EQ(entry(w.itemList(), "id")->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.itemList()->currentRow(), 1);
    EXPECT_TRUE(w.itemDetails().startsWith("q1: 25 answers of 25 cases, 4 categories")) << w.itemDetails().toStdString();
}

// An identifier with 25 distinct values checked as an item: the run's time is
// estimated first, and the user may go back before anything runs.
TEST(MatrixWindow, AnItemBeyondAnAnswerScaleAsksAboutTheRunsTimeFirst)
{
    testsupport::ScratchDir dir;
    const std::string data = dir.file("survey.csv");
    writeIdentifierSurvey(data);
    windows::MatrixWindow w;
    w.show();
    ASSERT_TRUE(w.openData(QString::fromStdString(data)));
    entry(w.itemList(), "id")->setCheckState(Qt::Checked);
    chooseChains(w);  // the exact method is not timed: it takes milliseconds
    w.itemList()->setCurrentRow(0);
    EXPECT_EQ(w.itemDetails(), "id: 25 answers of 25 cases, 25 categories\n"
                               "values 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, …, 124");

    const QString forecast = "The chosen item id (25 categories) has more categories than an answer scale's 20: "
                             "the run will take about ";
    w.longRunSeconds = 0.0;  // every run is long: the question comes
    QString question;
    testsupport::whenModal<QMessageBox>([&question](QMessageBox* box) {
        question = box->text();
        box->button(QMessageBox::No)->click();
    }, 60000);
    QTest::mouseClick(w.runButton(), Qt::LeftButton);
    EXPECT_FALSE(w.runButton()->isEnabled()) << "the estimate is made off the window's thread";
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.runButton()->isEnabled(); }, 60000));
    EXPECT_TRUE(question.startsWith(forecast)) << question.toStdString();
    EXPECT_TRUE(question.endsWith(" threads.\nStart it?") || question.endsWith(" thread.\nStart it?"))
        << question.toStdString();
    EXPECT_FALSE(w.lastRun().has_value());
    EXPECT_TRUE(w.statusText().endsWith("The run was not started.")) << w.statusText().toStdString();
    EXPECT_FALSE(w.cancelButton()->isEnabled());

    // Yes runs the pairs with the identifier.
    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    testsupport::whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, 60000);
    QTest::mouseClick(w.runButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(120000));
    ASSERT_EQ(w.lastRun()->pairs.size(), 3u);
    EXPECT_EQ(w.lastRun()->pairs[0].Kx, 25);

    // A run within the limit starts without a question, the estimate in its status line.
    w.longRunSeconds = 1e9;
    QSignalSpy again(&w, &windows::MatrixWindow::runFinished);
    w.startRun();
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.statusText().startsWith("Running… "); }, 60000))
        << w.statusText().toStdString();
    EXPECT_TRUE(w.statusText().startsWith("Running… " + forecast)) << w.statusText().toStdString();
    ASSERT_TRUE(again.wait(120000));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Cancel while the pairs are being timed: no question and no run.
    w.longRunSeconds = 0.0;
    bool asked = false;
    testsupport::whenModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = true;
        box->button(QMessageBox::No)->click();
    }, 500);
    w.startRun();
    w.cancelRun();
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.runButton()->isEnabled(); }, 60000));
    EXPECT_EQ(w.statusText(), "The run was not started.");
    EXPECT_EQ(again.count(), 1) << "no second run";
    QTest::qWait(600);  // the watch for a question ends within this test
    EXPECT_FALSE(asked);
}

}  // namespace
