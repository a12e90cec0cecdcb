// A user who closes the progress windows while the chains run: the run goes
// on to its end and the report is the same as an undisturbed run's. Closing
// the main window during the estimation asks whether to stop it: No keeps
// the run as it was, Yes ends it with the report up to the stop.
#include "app/my_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dialog_script.h"
#include "support/scratch_dir.h"
#include "platform/number_text.h"
#include "windows/disp_message.h"

namespace {

using testsupport::accept;
using testsupport::closeGraph;
using testsupport::ok;
using testsupport::readBytes;
using testsupport::Script;

using testsupport::Act;

// Answers the stop (or start) question with `button` and keeps its text.
Act answer(QMessageBox::StandardButton button, QString* text)
{
    return [button, text](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        if (!box || !box->button(button)) {
            ADD_FAILURE() << "no question with that button: " << d->windowTitle().toStdString();
            d->reject();
            return;
        }
        if (text)
            *text = box->text();
        box->button(button)->click();
    };
}

struct Disturbance {
    int progressWindowsClosed = 0;
    bool closeMainWindowOnce = false;  // while the chains run
    int mainWindowCloses = 0;
};

// Runs Go through `steps`; with `disturb`, every 15 ms closes each visible
// progress window and, once, the main window while the chains run.
std::vector<QString> runOnce(const std::vector<Act>& steps, Disturbance* disturb, bool* visibleAfter,
                             double longRunSeconds = 60.0)
{
    MyForm form;
    form.longRunSeconds = longRunSeconds;
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTimer pester;
    if (disturb) {
        QObject::connect(&pester, &QTimer::timeout, [&form, disturb] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<DispMessage*>(w); progress && progress->isVisible()) {
                    progress->close();
                    ++disturb->progressWindowsClosed;
                }
            if (disturb->closeMainWindowOnce && disturb->mainWindowCloses == 0 && form.runController().running()) {
                ++disturb->mainWindowCloses;
                form.close();  // as from the title bar
            }
        });
        pester.start(15);
    }
    Script script(steps);
    testsupport::clickGoAndWait(form);
    pester.stop();
    *visibleAfter = form.isVisible();
    return script.seen;
}

class CloseDuringRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setUserSymbols(platform::RegionalSymbols{});
        std::filesystem::copy_file(testsupport::fixturePath("survey_sjis.txt"), input);
        bool visible = true;
        calmSeen = runOnce({accept(input), accept(calm), closeGraph, ok}, nullptr, &visible);
        ASSERT_EQ(calmSeen.size(), 4u);
        ASSERT_EQ(calmSeen[3], QString::fromStdString("box|" + calm + " was saved."));
    }
    testsupport::ScratchDir dir;
    const std::string input = dir.file("survey.txt");
    const std::string calm = dir.file("calm.txt");
    std::vector<QString> calmSeen;
};

TEST_F(CloseDuringRun, AnsweringNoKeepsTheRunAndItsReport)
{
    const std::string kept = dir.file("kept.txt");
    Disturbance disturbance;
    disturbance.closeMainWindowOnce = true;
    QString question;
    bool visible = true;
    const auto seen = runOnce({accept(input), accept(kept), answer(QMessageBox::No, &question), closeGraph, ok},
                              &disturbance, &visible);
    const std::vector<QString> expected{calmSeen[0], calmSeen[1], "replace?", "other|Distri_r",
                                        QString::fromStdString("box|" + kept + " was saved.")};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(question.toStdString(),
              "The analysis is still running.\nStop it? The report keeps what has been written so far.");
    EXPECT_FALSE(visible) << "the window closes at the run's end";
    EXPECT_EQ(disturbance.mainWindowCloses, 1);
    EXPECT_GT(disturbance.progressWindowsClosed, 0) << "the test must close progress windows";
    // Same input, same fixed seed: closing windows must not change a single byte.
    EXPECT_EQ(readBytes(kept), readBytes(calm));
    EXPECT_NE(readBytes(kept).find("\r\nRho_MAP = "), std::string::npos);
}

TEST_F(CloseDuringRun, AnsweringYesStopsTheRunAndKeepsTheReportUpToTheStop)
{
    const std::string stopped = dir.file("stopped.txt");
    Disturbance disturbance;
    disturbance.closeMainWindowOnce = true;
    QString question;
    bool visible = true;
    const std::string line = "The estimation was stopped by the user before it finished.";
    const auto seen = runOnce({accept(input), accept(stopped), answer(QMessageBox::Yes, &question), ok},
                              &disturbance, &visible);
    const std::vector<QString> expected{calmSeen[0], calmSeen[1], "replace?",
                                        QString::fromStdString("box|" + line + "\n" + stopped + " was saved.")};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(visible);
    // The report: the calm run's head up to the estimation, then the line.
    const std::string bytes = readBytes(stopped);
    const std::string tail = line + "\r\n";
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    const std::string head = bytes.substr(0, bytes.size() - tail.size());
    EXPECT_EQ(readBytes(calm).substr(0, head.size()), head);
    EXPECT_NE(head.find("\r\nCy[0] = "), std::string::npos) << "the data stage's head is kept";
    EXPECT_EQ(bytes.find("Rho_MAP"), std::string::npos);
}

// The chains end while the stop question is still open: the graph window
// waits for the answer instead of opening over the question (which would
// stay behind it), and the report is the whole run's.
TEST_F(CloseDuringRun, RunThatEndsWhileTheQuestionIsOpenWaitsForTheAnswer)
{
    const std::string whole = dir.file("whole.txt");
    Disturbance disturbance;
    disturbance.closeMainWindowOnce = true;
    QPointer<QDialog> question;
    bool questionUnderGraph = true;
    const Act answerNoAfterTheEnd = [&question](QDialog* d) {
        question = d;
        MyForm* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<MyForm*>(w))
                form = f;
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([form] { return !form->runController().running(); }, 600000));
        if (question)
            answer(QMessageBox::No, nullptr)(question);
    };
    const Act noteThenClose = [&question, &questionUnderGraph](QDialog* d) {
        questionUnderGraph = question && question->isVisible();
        closeGraph(d);
    };
    bool visible = true;
    const auto seen = runOnce({accept(input), accept(whole), answerNoAfterTheEnd, noteThenClose, ok}, &disturbance,
                              &visible);
    EXPECT_EQ(seen, (std::vector<QString>{calmSeen[0], calmSeen[1], "replace?", "other|Distri_r",
                                          QString::fromStdString("box|" + whole + " was saved.")}));
    EXPECT_FALSE(questionUnderGraph);
    EXPECT_FALSE(visible);
    EXPECT_EQ(readBytes(whole), readBytes(calm));
}

// A run expected to take longer than the limit is started only after the
// user agrees; the limit of 0 makes the small fixture such a run.
TEST_F(CloseDuringRun, LongRunIsStartedOnlyAfterTheUserAgrees)
{
    const std::string declined = dir.file("declined.txt");
    QString question;
    bool visible = true;
    const std::string line = "The estimation was not started: the user stopped it before it began.";
    auto seen = runOnce({accept(input), accept(declined), answer(QMessageBox::No, &question), ok}, nullptr,
                        &visible, 0.0);
    EXPECT_EQ(seen, (std::vector<QString>{calmSeen[0], calmSeen[1], "replace?",
                                          QString::fromStdString("box|" + line + "\n" + declined + " was saved.")}));
    EXPECT_TRUE(question.startsWith("The estimation of this 3 \u00D7 4 table will take about ")) << question.toStdString();
    EXPECT_TRUE(question.contains("one likelihood evaluation takes ")) << question.toStdString();
    EXPECT_TRUE(question.endsWith("\nStart it?")) << question.toStdString();
    const std::string bytes = readBytes(declined);
    EXPECT_EQ(bytes.substr(bytes.size() - line.size() - 2), line + "\r\n");

    const std::string agreed = dir.file("agreed.txt");
    seen = runOnce({accept(input), accept(agreed), answer(QMessageBox::Yes, &question), closeGraph, ok}, nullptr,
                   &visible, 0.0);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(readBytes(agreed), readBytes(calm));
}

}  // namespace
