// The matrix view's model and method: the exact method by default, the
// joint model by its chains only; an exact pair's window draws the density
// itself with no bandwidth to choose, a joint cell's window the element's
// marginal posterior and its chains' trace; more than 200 items are refused
// for the joint model; and another data file is opened over a result not
// exported only after asking.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <string>

#include "engine/exact_draws.h"
#include "engine/exact_pass.h"
#include "matrix/pair_analysis.h"
#include "import/data_file.h"
#include "import/item_coding.h"
#include "pictures/picture_file.h"
#include "support/scratch_dir.h"
#include "support/when_modal.h"
#include "windows/diagnostics_window.h"
#include "windows/distri_r.h"
#include "windows/matrix_window.h"

namespace {

// Three items of 60 cases, one answer missing.
std::string surveyCsv()
{
    std::string csv = "q1,q2,q3\n";
    for (int i = 0; i < 60; ++i) {
        const int a = i % 4 + 1;
        csv += std::to_string(a) + "," + std::to_string(i % 5 == 0 ? a % 4 + 1 : a) + ","
               + (i % 10 == 3 ? "" : std::to_string((i % 7) % 3 + 1)) + "\n";
    }
    return csv;
}

// The survey written as survey.csv in `dir` and opened in the shown window.
bool openSurvey(windows::MatrixWindow& w, const testsupport::ScratchDir& dir)
{
    testsupport::writeBytes(dir.file("survey.csv"), surveyCsv());
    w.show();
    return w.openData(QString::fromStdString(dir.file("survey.csv")));
}

bool runToEnd(windows::MatrixWindow& w)
{
    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    w.startRun();
    return finished.wait(120000);
}

// Opens the cell's window and hands it to `look` once its picture is drawn.
void viewPair(windows::MatrixWindow& w, int row, int column, const std::function<void(Distri_r*)>& look)
{
    bool seen = false;
    testsupport::whenModal<Distri_r>([&](Distri_r* view) {
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->picture().isNull(); }, 30000));
        look(view);
        seen = true;
        view->buttonClose->click();
    }, 60000);
    w.showPair(row, column);
    EXPECT_TRUE(QTest::qWaitFor([&seen] { return seen; }, 60000));
}

TEST(MatrixWindowChoices, TheJointModelHasOnlyItsChains)
{
    windows::MatrixWindow w;
    EXPECT_EQ(w.modelBox()->currentText(), "Pairwise");
    EXPECT_EQ(w.methodBox()->currentData().toInt(), static_cast<int>(engine::Method::exact));
    EXPECT_TRUE(w.methodBox()->isEnabled());
    w.modelBox()->setCurrentIndex(1);
    EXPECT_EQ(w.methodBox()->currentData().toInt(), static_cast<int>(engine::Method::mcmc));
    EXPECT_FALSE(w.methodBox()->isEnabled());
    EXPECT_NE(w.methodBox()->toolTip().indexOf("joint model is sampled by its chains"), -1);
    w.modelBox()->setCurrentIndex(0);
    EXPECT_EQ(w.methodBox()->currentData().toInt(), static_cast<int>(engine::Method::exact)) << "the user's choice back";
    EXPECT_TRUE(w.methodBox()->isEnabled());
}

// The window shows the pair's exact density, the pass the picture painter
// draws of it, not a kernel estimate; the bandwidth box says why it is off.
TEST(MatrixWindowChoices, AnExactPairsWindowDrawsTheDensityWithoutABandwidth)
{
    testsupport::ScratchDir dir;
    windows::MatrixWindow w;
    ASSERT_TRUE(openSurvey(w, dir));
    ASSERT_TRUE(runToEnd(w));
    ASSERT_EQ(w.lastRun()->pairs[0].method, engine::Method::exact);
    ASSERT_TRUE(w.lastRun()->pairs[0].draws.empty());
    viewPair(w, 1, 0, [](Distri_r* view) {
        EXPECT_FALSE(view->textBox1->isEnabled());
        EXPECT_FALSE(view->buttonDraw->isEnabled());
        EXPECT_NE(view->textBox1->toolTip().indexOf("no bandwidth"), -1) << view->textBox1->toolTip().toStdString();
        EXPECT_EQ(view->textBox1->placeholderText(), "exact");
        EXPECT_FALSE(view->buttonDiagnostics->isVisible()) << "no chains ran";
        EXPECT_TRUE(view->buttonSave->isEnabled());
    });
    // The same pass painted here at the window's size gives its pixels.
    QImage shown;
    viewPair(w, 0, 1, [&shown](Distri_r* view) { shown = view->picture(); });
    auto raw = import::readDataFile(dir.file("survey.csv"));
    auto set = std::get<import::ItemSet>(import::chooseItems(std::get<import::RawTable>(raw), {}));
    const auto post = matrix::exactPairPosterior(matrix::pairTable(set.items[0], set.items[1]));
    ASSERT_TRUE(post);
    // Framed as the pair's one-pair picture is: around its exact draws.
    double smallest = 1.0, largest = -1.0;
    for (const std::vector<double>& draws : engine::exactDraws(*post, std::nullopt))
        for (double x : draws) {
            smallest = std::min(smallest, x);
            largest = std::max(largest, x);
        }
    EXPECT_EQ(shown, pictures::renderBitmap(shown.size(), engine::exactDensityPass(*post, smallest, largest)));
}

TEST(MatrixWindowChoices, AJointCellShowsItsElementsMarginalAndTrace)
{
    testsupport::ScratchDir dir;
    windows::MatrixWindow w;
    ASSERT_TRUE(openSurvey(w, dir));
    w.modelBox()->setCurrentIndex(1);
    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    w.startRun();
    EXPECT_FALSE(w.modelBox()->isEnabled());
    ASSERT_TRUE(finished.wait(120000));
    ASSERT_TRUE(w.lastJointRun().has_value());
    // The draws are kept once, in the chains, not again in each row.
    const std::size_t kept = static_cast<std::size_t>(w.lastJointRun()->settings.kept);
    for (const matrix::PairResult& p : w.lastRun()->pairs) {
        EXPECT_TRUE(p.draws.empty());
        EXPECT_TRUE(p.chains.empty());
        // The share of an element's proposals, each sweep making one a pass.
        ASSERT_TRUE(p.diagnostics);
        for (const auto& chain : p.diagnostics->chains) {
            ASSERT_TRUE(chain.acceptance);
            EXPECT_GT(*chain.acceptance, 0.0);
            EXPECT_LT(*chain.acceptance, 1.0);
        }
    }
    ASSERT_EQ(w.lastJointRun()->chains.chains.size(), 4u);
    EXPECT_EQ(w.lastJointRun()->chains.chains[0].rho.size(), 3 * kept);

    // q2 – q3 is element 2 of (0,1), (0,2), (1,2): its trace is of 4 chains of `kept`.
    bool traced = false;
    viewPair(w, 2, 1, [&](Distri_r* view) {
        EXPECT_EQ(view->windowTitle(), "q2 – q3");
        EXPECT_TRUE(view->textBox1->isEnabled()) << "a kernel estimate of the element's draws";
        ASSERT_TRUE(view->buttonDiagnostics->isVisible());
        testsupport::whenModal<windows::DiagnosticsWindow>([&](windows::DiagnosticsWindow* d) {
            EXPECT_TRUE(QTest::qWaitFor([d] { return !d->picture().isNull(); }, 60000));
            traced = true;
            d->buttonClose->click();
        }, 30000);
        view->buttonDiagnostics->click();
        // The diagnostics open over the view, which stays modal itself.
        EXPECT_TRUE(QTest::qWaitFor([&traced] { return traced; }, 60000));
    });
    EXPECT_TRUE(traced);
}

// A joint run stopped keeps nothing, as on the command line, and says so;
// closing during one asks in those terms.
TEST(MatrixWindowChoices, AStoppedJointRunKeepsNothing)
{
    testsupport::ScratchDir dir;
    windows::MatrixWindow w;
    ASSERT_TRUE(openSurvey(w, dir));
    w.modelBox()->setCurrentIndex(1);
    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    w.startRun();
    w.close();
    ASSERT_NE(w.closingQuestion(), nullptr);
    EXPECT_EQ(w.closingQuestion()->text(),
              "The joint model is still running.\nStop it and close the window? Nothing of the run is kept.");
    w.closingQuestion()->button(QMessageBox::No)->click();
    w.cancelRun();
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_FALSE(w.lastRun().has_value());
    EXPECT_FALSE(w.lastJointRun().has_value());
    EXPECT_EQ(w.statusText(), "Cancelled: the joint model keeps nothing of a run that has not finished.");
    EXPECT_FALSE(w.exportButton()->isEnabled());
    EXPECT_TRUE(w.runButton()->isEnabled());
    EXPECT_TRUE(w.modelBox()->isEnabled());
    EXPECT_FALSE(w.methodBox()->isEnabled()) << "still the joint model";

    // Stopped after a pairwise result: that result stays, shown and exportable.
    w.modelBox()->setCurrentIndex(0);
    ASSERT_TRUE(runToEnd(w));
    ASSERT_TRUE(w.lastRun().has_value());
    const std::size_t pairs = w.lastRun()->pairs.size();
    const QString cell = w.table()->item(0, 1)->text();
    const QString check = w.checkText();
    w.modelBox()->setCurrentIndex(1);
    finished.clear();
    w.startRun();
    w.cancelRun();
    ASSERT_TRUE(finished.wait(120000));
    ASSERT_TRUE(w.lastRun().has_value());
    EXPECT_EQ(w.lastRun()->pairs.size(), pairs);
    EXPECT_FALSE(w.lastJointRun().has_value());
    EXPECT_TRUE(w.table()->isEnabled());
    ASSERT_NE(w.table()->item(0, 1), nullptr);
    EXPECT_EQ(w.table()->item(0, 1)->text(), cell);
    EXPECT_EQ(w.checkText(), check);
    EXPECT_EQ(w.statusText(), "Cancelled: the joint model keeps nothing of a run that has not finished. The "
                              "previous result is shown.");
    EXPECT_TRUE(w.exportButton()->isEnabled());
    EXPECT_TRUE(w.pictureButton()->isEnabled());
}

TEST(MatrixWindowChoices, TheJointModelRefusesMoreThan200Items)
{
    testsupport::ScratchDir dir;
    std::string csv;
    for (int j = 0; j < 201; ++j)
        csv += (j ? ",i" : "i") + std::to_string(j);
    csv += "\n";
    for (int r = 0; r < 4; ++r) {
        for (int j = 0; j < 201; ++j)
            csv += (j ? "," : "") + std::to_string((r + j) % 2 + 1);
        csv += "\n";
    }
    const std::string data = dir.file("wide.csv");
    testsupport::writeBytes(data, csv);
    windows::MatrixWindow w;
    ASSERT_TRUE(w.openData(QString::fromStdString(data)));
    w.modelBox()->setCurrentIndex(1);
    w.startRun();
    EXPECT_EQ(w.statusText().toStdString(),
              data + ": 201 items; the joint model takes at most 200. Use --model pairwise for more.");
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.runButton()->isEnabled());
}

// Another file, or this one read in another encoding, would drop the result:
// asked first as closing asks, through the event loop; No keeps everything.
TEST(MatrixWindowChoices, AnotherFileAsksBeforeDroppingAResultNotExported)
{
    testsupport::ScratchDir dir;
    windows::MatrixWindow w;
    ASSERT_TRUE(openSurvey(w, dir));
    ASSERT_TRUE(runToEnd(w));

    QPushButton* open = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == "Data file…")
            open = b;
    ASSERT_NE(open, nullptr);
    open->click();
    QMessageBox* question = w.droppingQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "The correlation matrix has not been exported.\nOpen another data file? Its pairs "
                                "are not kept (Export tables saves them).");
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
    question->button(QMessageBox::No)->click();
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.droppingQuestion() == nullptr; }, 60000));
    EXPECT_TRUE(w.lastRun().has_value());

    // Yes goes on to the file dialog; cancelled there, the result stays.
    open->click();
    question = w.droppingQuestion();
    ASSERT_NE(question, nullptr);
    bool dialog = false;
    testsupport::whenModal<QFileDialog>([&dialog](QFileDialog* d) {
        dialog = true;
        d->reject();
    }, 30000);
    question->button(QMessageBox::Yes)->click();
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog; }, 30000));
    EXPECT_TRUE(w.lastRun().has_value());

    // Another encoding: No puts the box back, Yes reads the file again.
    const int before = w.encodingBox()->currentIndex();
    w.encodingBox()->setCurrentIndex(1);
    emit w.encodingBox()->activated(1);
    ASSERT_NE(w.droppingQuestion(), nullptr);
    EXPECT_NE(w.droppingQuestion()->text().indexOf("Read the file again in this encoding?"), -1);
    w.droppingQuestion()->button(QMessageBox::No)->click();
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.droppingQuestion() == nullptr; }, 60000));
    EXPECT_EQ(w.encodingBox()->currentIndex(), before);
    EXPECT_TRUE(w.lastRun().has_value());
    w.encodingBox()->setCurrentIndex(1);
    emit w.encodingBox()->activated(1);
    ASSERT_NE(w.droppingQuestion(), nullptr);
    w.droppingQuestion()->button(QMessageBox::Yes)->click();
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.lastRun().has_value(); }, 60000));
    EXPECT_EQ(w.itemList()->count(), 3);
}

}  // namespace
