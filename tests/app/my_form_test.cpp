// The main window driven through its real buttons and dialogs.
#include "app/my_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "platform/number_text.h"
#include "support/when_modal.h"
#include "support/dialog_script.h"
#include "windows/distri_r.h"

namespace {

using testsupport::accept;
using testsupport::Act;
using testsupport::cancel;
using testsupport::closeGraph;
using testsupport::ok;
using testsupport::openPrefix;
using testsupport::q;
using testsupport::readBytes;
using testsupport::savePrefix;
using testsupport::Script;
using testsupport::typeThenCancel;
using testsupport::writeBytes;
using testsupport::yes;

// Each test gets its own scratch folder and its own window, but the runs inside one test share
// that window, so folders remembered or buttons disabled by one run carry over to the next. The
// folder is declared before the window, so it is destroyed after it.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Number symbols are process-wide state, so they are set again before each window is shown
        // rather than left as an earlier test had them.
        platform::setUserSymbols(platform::RegionalSymbols{});
        form.show();
        // A fatal failure here makes googletest skip the test body, so no test clicks on a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    std::vector<QString> pressGo(std::vector<Act> steps)
    {
        // The script has to exist before Go is clicked, because its steps answer the dialogs which
        // that click brings up. The result holds one entry per answered dialog, in order: a run
        // cancelled in the open dialog gives just openPrefix.
        Script script(std::move(steps));
        testsupport::clickGoAndWait(form);
        return script.seen;
    }
    std::string copyFixture(const std::string& name)
    {
        const std::string path = dir.file(name);
        std::filesystem::copy_file(testsupport::fixturePath(name), path);
        return path;
    }
    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        // The order of a directory iteration is unspecified; sorting lets callers compare the
        // result with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    testsupport::ScratchDir dir;
    MyForm form;
};

TEST_F(MainWindow, LayoutInDesignUnitsScaledByTheFontCell)
{
    EXPECT_EQ(form.windowTitle(), "MyForm");
    EXPECT_EQ(form.buttonGo->text(), "Go");
    EXPECT_EQ(form.buttonClose->text(), "Close");
    const QFontMetrics metrics(form.font());
    // Positions are in units of a font cell 8 wide and 15 high. With an average width of 10 and a
    // height of 20, sx is 1.25 and sy 1.33, so Go's 36, 97, 75, 23 becomes 45, 129, 94, 31. Each
    // number is rounded by itself, and the window has to round the same way to match.
    const double sx = metrics.averageCharWidth() / 8.0, sy = metrics.height() / 15.0;
    auto scaled = [&](int l, int t, int w, int h) {
        return QRect(qRound(l * sx), qRound(t * sy), qRound(w * sx), qRound(h * sy));
    };
    EXPECT_EQ(form.buttonGo->geometry(), scaled(36, 97, 75, 23));
    EXPECT_EQ(form.buttonClose->geometry(), scaled(158, 97, 85, 23));
    EXPECT_EQ(form.size(), QSize(qRound(282 * sx), qRound(253 * sy)));
    EXPECT_EQ(form.buttonGo->nextInFocusChain(), form.buttonClose);
}

// The two questions of a run are Qt's own dialogs, as they are shown: one
// to open an existing file, one to save any name after asking before it
// replaces a file.
TEST_F(MainWindow, FileDialogsAreQtsOwnOpenThenSave)
{
    struct Shown {
        bool qtsOwn;
        QFileDialog::AcceptMode mode;
        QFileDialog::FileMode files;
        bool asksBeforeReplacing;
    };
    std::vector<Shown> shown;
    // Wraps a step so that the dialog's settings are noted first. The order matters: the wrapped
    // step ends the dialog. A failed ASSERT_TRUE leaves only this lambda, so the dialog would then
    // stay unanswered.
    const auto record = [&shown](Act then) {
        return Act([&shown, then](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            ASSERT_TRUE(fd);
            // The overwrite option is a negative one, hence the negation: asksBeforeReplacing is
            // true when DontConfirmOverwrite is not set.
            shown.push_back({fd->testOption(QFileDialog::DontUseNativeDialog), fd->acceptMode(), fd->fileMode(),
                             !fd->testOption(QFileDialog::DontConfirmOverwrite)});
            then(d);
        });
    };
    const std::string input = copyFixture("survey_sjis.txt");
    EXPECT_EQ(pressGo({record(accept(input)), record(cancel)}), (std::vector<QString>{openPrefix, savePrefix}));
    // Stops the test before shown[1] is read if a dialog did not come up.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].qtsOwn);
    EXPECT_EQ(shown[0].mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(shown[0].files, QFileDialog::ExistingFile);
    EXPECT_TRUE(shown[1].qtsOwn);
    EXPECT_EQ(shown[1].mode, QFileDialog::AcceptSave);
    EXPECT_EQ(shown[1].files, QFileDialog::AnyFile);
    EXPECT_TRUE(shown[1].asksBeforeReplacing);
}

// Every run that passes the save dialog ends with one message and closes the window.
TEST_F(MainWindow, RunThatGetsPastTheSaveDialogTellsTheUserAndCloses)
{
    const struct {
        const char* fixture;
        bool graph;             // the run reaches the graph window
        const char* lead;       // first line of the message, before the report path
        const char* lastLine;  // of the report, or the start of it
    } rows[] = {
        {"survey_sjis.txt", true, "", "Rho_MAP = "},
        {"two_faulty_lines.txt", false, "Input Data Error\n", "             <7 4 1>\r\n"},
    };
    for (const auto& row : rows) {
        // A finished run closes its window and leaves Go disabled, so each row needs a fresh
        // window instead of the fixture's.
        MyForm runForm;
        runForm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&runForm));
        const std::string input = dir.file(row.fixture);
        std::filesystem::copy_file(testsupport::fixturePath(row.fixture), input,
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string report = dir.file(std::string("report-") + row.fixture);
        // Steps and expected entries grow side by side; the graph window adds one to both, between
        // the save dialog and the final message.
        std::vector<Act> steps{accept(input), accept(report)};
        std::vector<QString> expected{openPrefix, savePrefix};
        if (row.graph) {
            steps.push_back(closeGraph);
            expected.push_back("other|Distri_r");
        }
        steps.push_back(ok);
        expected.push_back("box|" + q(row.lead + report) + " was saved.");
        Script script(steps);
        testsupport::clickGoAndWait(runForm);

        EXPECT_EQ(script.seen, expected) << row.fixture;
        const std::string bytes = readBytes(report);
        // With start position 0, rfind can match only at the very beginning, so a result of 0
        // means "starts with".
        EXPECT_EQ(bytes.rfind("Input Data File = " + input + "\r\n\r\n", 0), 0u) << bytes;
        // The report ends in CR LF, and searching back from size - 3 skips that last pair to find
        // the one before it. For "a\r\nb\r\n", size 6, the search starts at 3, finds 1, and the
        // line starts at 3: "b\r\n".
        const std::string lastLine = bytes.substr(bytes.rfind("\r\n", bytes.size() - 3) + 2);
        // Only the start is compared, so the number after "Rho_MAP = " is left open, while the
        // faulty row includes its line end and so fixes the whole line.
        EXPECT_EQ(lastLine.rfind(row.lastLine, 0), 0u) << row.fixture << ": " << lastLine;
        EXPECT_FALSE(runForm.isVisible()) << row.fixture;
        // Go stays disabled after a completed run, unlike after a cancelled or refused one, where
        // it is offered again.
        EXPECT_FALSE(runForm.buttonGo->isEnabled()) << row.fixture;
    }
}

TEST_F(MainWindow, DataTheEstimationCannotUseEndTheRunWithTheReason)
{
    const std::string input = dir.file("in.txt");
    // The header declares three categories for the first variable, but its codes are 2, 3, 3, 2,
    // so category 1 is empty. Each code is within its range, so this is no data error and the run
    // gets past the save dialog before it stops.
    writeBytes(input, "/\n3 2\n/\nn a b\n/\n1 2 1\n2 3 2\n3 3 2\n4 2 2\n/\n");
    const std::string report = dir.file("out.txt");
    const auto seen = pressGo({accept(input), accept(report), ok});
    const std::string why = "The estimation cannot run: category 1 of the first variable has no cases.";
    EXPECT_EQ(seen, (std::vector<QString>{openPrefix, savePrefix,
                                          "box|" + q(why + "\n" + report) + " was saved."}));
    const std::string bytes = readBytes(report);
    // The 2 is the closing CR LF: the reason must be the last line of the report, as well as the
    // text of the message.
    EXPECT_EQ(bytes.substr(bytes.size() - why.size() - 2), why + "\r\n");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainWindow, CancelInTheOpenDialogChangesNothing)
{
    // A single entry also shows that no save dialog follows a cancelled open dialog.
    EXPECT_EQ(pressGo({cancel}), std::vector<QString>{openPrefix});
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.buttonGo->isEnabled());
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(MainWindow, CancelInTheSaveDialogThenGoAgainStartsAfreshWithEmptyNames)
{
    const std::string input = copyFixture("survey_sjis.txt");
    const std::string report = dir.file("report.txt");
    EXPECT_EQ(pressGo({accept(input), typeThenCancel(report)}),
              (std::vector<QString>{openPrefix, savePrefix}));
    EXPECT_TRUE(form.buttonGo->isEnabled());
    // A name typed into the save dialog and then cancelled must not create a file.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"survey_sjis.txt"});

    // The same window and the same names are used again, so anything left over from the cancelled
    // run would show up here.
    EXPECT_EQ(pressGo({accept(input), accept(report), closeGraph, ok}),
              (std::vector<QString>{openPrefix, savePrefix, "other|Distri_r", "box|" + q(report) + " was saved."}));
    EXPECT_EQ(readBytes(report).rfind("Input Data File = " + input + "\r\n", 0), 0u);
}

// The report dialog opens in the folder of the data file just chosen, and
// the next run's data dialog there too: not in the working folder each time.
TEST_F(MainWindow, EachFileDialogOpensInTheFolderOfTheLastChosenFile)
{
    const std::string input = copyFixture("survey_sjis.txt");
    // Canonical paths on both sides keep a symbolic link in the scratch folder's path from making
    // equal folders look different.
    const QString folder = QFileInfo(q(input)).canonicalPath();
    // If the working folder were the scratch folder, the checks below would pass even if the
    // dialogs ignored the last chosen file.
    ASSERT_NE(QDir::current().canonicalPath(), folder);
    std::vector<QString> opensIn;
    const auto noting = [&opensIn](Act act) -> Act {
        return [&opensIn, act](QDialog* d) {
            // The folder is read before the step runs, while the dialog still shows where it
            // opened.
            opensIn.push_back(QFileInfo(qobject_cast<QFileDialog*>(d)->directory().absolutePath()).canonicalFilePath());
            act(d);
        };
    };
    EXPECT_EQ(pressGo({noting(accept(input)), noting(cancel)}), (std::vector<QString>{openPrefix, savePrefix}));
    EXPECT_EQ(pressGo({noting(cancel)}), (std::vector<QString>{openPrefix}));
    ASSERT_EQ(opensIn.size(), 3u);
    // Entry 1 is the first run's save dialog and entry 2 the second run's open dialog, so the
    // folder outlives a cancelled save. Entry 0 is not checked, as nothing had been chosen yet.
    EXPECT_EQ(opensIn[1].toStdString(), folder.toStdString());
    EXPECT_EQ(opensIn[2].toStdString(), folder.toStdString());
}

// Refused before the save dialog: nothing is written and Go stays enabled;
// once the file is put right, Go runs through.
TEST_F(MainWindow, InputRefusedAfterTheFirstPassNamesTheFileAndTheFault)
{
    const struct {
        const char* text;
        const char* mentions;
    } rows[] = {
        {"/\n2 2\n/\nn a b\n/\n1 1 1\n2 2\n3 1 2\n/\n", "line 7"},
        {"/\n0 2\n/\nn a b\n/\n1 1 1\n/\n", "0 categories for the first variable"},
    };
    // Both faulty texts and the corrected one go to the same path and through the same window, so
    // Go has to read the file afresh each time.
    const std::string input = dir.file("in.txt");
    for (const auto& row : rows) {
        writeBytes(input, row.text);
        const auto seen = pressGo({accept(input), ok});
        // Two entries mean that the message came straight after the open dialog, without a save
        // dialog.
        ASSERT_EQ(seen.size(), 2u) << row.mentions;
        EXPECT_EQ(seen[0], openPrefix);
        EXPECT_TRUE(seen[1].startsWith("box|")) << seen[1].toStdString();
        EXPECT_TRUE(seen[1].contains(q(input))) << seen[1].toStdString();
        EXPECT_TRUE(seen[1].contains(row.mentions)) << seen[1].toStdString();
        EXPECT_TRUE(form.buttonGo->isEnabled());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"in.txt"});
    }

    // First codes 1, 2, 1 and second codes 1, 2, 2 leave no category without cases, so this run
    // reaches the graph window.
    writeBytes(input, "/\n2 2\n/\nn a b\n/\n1 1 1\n2 2 2\n3 1 2\n/\n");
    const std::string report = dir.file("out.txt");
    EXPECT_EQ(pressGo({accept(input), accept(report), closeGraph, ok}).back(), "box|" + q(report) + " was saved.");
}

TEST_F(MainWindow, ReportThatIsTheInputFileIsRefusedAndTheInputKept)
{
    const std::string input = copyFixture("survey_sjis.txt");
    const std::string before = readBytes(input);
    std::filesystem::create_symlink(input, dir.file("link.txt"));
    // The link is a second name for the same file, which comparing the path texts would miss.
    // Either name exists on disk, so the replace question comes before the refusal.
    for (const std::string& report : {input, dir.file("link.txt")}) {
        const auto seen = pressGo({accept(input), accept(report), yes, ok});
        ASSERT_EQ(seen.size(), 4u) << report;
        EXPECT_EQ(seen[2], "replace?");
        EXPECT_TRUE(seen[3].startsWith("box|The report file cannot be the input data file"))
            << seen[3].toStdString();
        // The message gives the path the user chose: for the second round the link, not its
        // target.
        EXPECT_TRUE(seen[3].contains(q(report)));
        // Opening the report for writing would already empty the input, so the refusal has to come
        // before that.
        EXPECT_EQ(readBytes(input), before);
        EXPECT_TRUE(form.buttonGo->isEnabled());
        EXPECT_TRUE(form.isVisible());
    }
}

TEST_F(MainWindow, ReportThatCannotBeCreatedIsNamedAndGoIsEnabledAgain)
{
    const std::string input = copyFixture("survey_sjis.txt");
    const std::string report = dir.file("no-such-folder/report.txt");
    const auto seen = pressGo({accept(input), accept(report), ok});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[2].startsWith("box|The report file cannot be created:\n" + q(report) + "\n"))
        << seen[2].toStdString();
    // The literal's two line feeds surround the path, so a longer message means that some reason
    // follows it. The wording is left open.
    EXPECT_GT(seen[2].size(), QString("box|The report file cannot be created:\n\n").size() + q(report).size());
    EXPECT_TRUE(form.buttonGo->isEnabled());
    EXPECT_TRUE(form.isVisible());
    // The missing folder must not be created on the way either.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"survey_sjis.txt"});
}

TEST_F(MainWindow, CloseDuringARunWaitsForItsEnd)
{
    const std::string input = copyFixture("survey_sjis.txt");
    // Starts as false, so the check below also fails if the save dialog never comes up.
    bool visibleAfterClose = false;
    const Act closeThenCancel = [&](QDialog* d) {
        // Close arrives while the save dialog is open and the run is unfinished: the window has to
        // stay visible now and go away only once rejecting the dialog has ended the run.
        form.close();
        visibleAfterClose = form.isVisible();
        d->reject();
    };
    EXPECT_EQ(pressGo({accept(input), closeThenCancel}),
              (std::vector<QString>{openPrefix, savePrefix}));
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_FALSE(form.isVisible());
}

// Every dialog of a run, and each one the graph window opens, is answered
// in the event loop that was running when Go was pressed: none of them
// waits in an event loop of its own, so nothing runs inside one.
TEST_F(MainWindow, EveryDialogOfARunIsAnsweredInTheOneEventLoop)
{
    const std::string input = copyFixture("survey_sjis.txt");
    const QString picture = QString::fromStdString(dir.file("picture.bmp"));
    form.longRunSeconds = 0.0;  // the long-run question comes too
    std::vector<int> levels;
    const auto measured = [&levels](Act act) {
        return Act([&levels, act](QDialog* d) {
            // Each nested event loop raises loopLevel by one, so a dialog that waited in its own
            // loop would record a higher number than the one at the click.
            levels.push_back(QThread::currentThread()->loopLevel());
            act(d);
        });
    };
    // A QPointer turns null when its window is deleted, and three steps share this one: the first
    // sets it, so the order of the script matters.
    QPointer<Distri_r> graph;
    const Act openDiagnostics = [&graph](QDialog* d) {
        graph = qobject_cast<Distri_r*>(d);
        ASSERT_TRUE(graph);
        graph->buttonDiagnostics->click();
    };
    // The dialog passed in is the one the Diagnostics button opened; it has to be gone before Save
    // is clicked on the graph window behind it.
    const Act closeThenSave = [&graph](QDialog* d) {
        d->reject();
        graph->buttonSave->click();
    };
    const Act okThenClose = [&graph](QDialog* d) {
        ok(d);
        closeGraph(graph);
    };
    // The eight answers in order: input file, report file, long-run question, graph window,
    // diagnostics, picture file, picture message, and the final message once the graph is closed.
    Script script({measured(accept(input)), measured(accept(dir.file("report.txt"))), measured(yes),
                   measured(openDiagnostics), measured(closeThenSave), measured(accept(picture.toStdString())),
                   measured(okThenClose), measured(ok)});
    // The spy is in place before Go is pressed, so the end of the run cannot be missed.
    QSignalSpy ended(&form, &MyForm::runEnded);
    int pressed = -1;
    // The click is queued so that it happens inside the event loop that ended.wait starts. Clicked
    // directly, it would be measured at a lower level than the dialogs answered within that wait.
    QTimer::singleShot(0, [&] {
        pressed = QThread::currentThread()->loopLevel();
        QTest::mouseClick(form.buttonGo, Qt::LeftButton);
    });
    ASSERT_TRUE(ended.wait(600000));
    EXPECT_EQ(script.seen.size(), 8u);
    EXPECT_EQ(script.seen.at(6), "box|" + picture + " was saved.");
    // Parentheses matter here: eight copies of pressed, not a list of two numbers.
    EXPECT_EQ(levels, std::vector<int>(8, pressed));
    EXPECT_FALSE(form.isVisible());
}

// Only Close (or the title bar) ends the program: Escape, whichever control
// has the focus, leaves the main window open.
TEST_F(MainWindow, EscapeKeyLeavesTheIdleWindowOpen)
{
    // A QDialog rejects itself on Escape by default, and a key that a button ignores passes to its
    // parent, so the key is sent to the window and to both buttons.
    for (QWidget* target : {static_cast<QWidget*>(&form), static_cast<QWidget*>(form.buttonGo),
                            static_cast<QWidget*>(form.buttonClose)}) {
        SCOPED_TRACE(target->metaObject()->className());
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.result(), 0);
    }
}

TEST_F(MainWindow, CloseButtonEndsTheIdleWindow)
{
    // With no run in progress the window closes at once, with nothing to wait for.
    QTest::mouseClick(form.buttonClose, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
