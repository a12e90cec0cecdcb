// The main window: Go starts the analysis run, Close ends the program. The
// run is an engine::PairRun, whose steps the run controller takes; the window
// answers its questions (the report's file, a long run) and shows its end.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "app/gui_question.h"
#include "app/run_controller.h"
#include "engine/data_set.h"
#include "engine/run_front_end.h"
#include "platform/report_writer.h"
#include "windows/file_dialog.h"

class QCloseEvent;
class QKeyEvent;
class QPushButton;

class MyForm : public QDialog, private engine::RunFrontEnd {
    Q_OBJECT

public:
    explicit MyForm(QWidget* parent = nullptr);
    // Waits for a step of the run still under way on its worker.
    ~MyForm() override;

    QPushButton* buttonGo = nullptr;
    QPushButton* buttonClose = nullptr;
    // Opens the correlation matrix of a whole questionnaire; below Go and
    // Close, which keep their places.
    QPushButton* buttonMatrix = nullptr;

    // The analysis run; everything it writes goes to the report file. Opens
    // the input dialog (each dialog made afresh, so it opens with an empty
    // name) and returns; the run goes on from its answer, its steps on the
    // run controller, and ends in runFinished().
    void buttonGo_Click();
    void buttonClose_Click();
    void buttonMatrix_Click();

    // A close request while a run is busy is kept for the run's end.
    void reject() override;

    // True from Go until the run has ended (its last message box is closed).
    bool busy() const { return busy_; }
    // Drives the estimation; a stop request goes through it.
    app::RunController& runController() { return run_; }

    // An estimation expected to take longer than this (seconds) is started
    // only after the user agrees.
    double longRunSeconds = 60.0;

signals:
    // The run that Go started has ended, whichever way.
    void runEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitializeComponent();
    // What the run asks of the window (engine::RunFrontEnd), from the run
    // controller's worker: the questions are asked on the GUI thread through
    // questions_, and the step waits there for the answer.
    engine::ReportAnswer chooseReport(const std::string& inputPath) override;
    bool asksBeforeLongRuns() const override { return true; }
    bool startsLongRun(const engine::DataSet& data, double perEvaluation) override;
    std::string problemLine(const engine::RunProblem& problem) override;
    engine::Progress* progress() override { return progress_.get(); }
    void estimated(const engine::PairRecord& record, const engine::Analysis* analysis,
                   platform::ReportWriter* report) override;
    // Tells the user how the run ended.
    void runFinished();
    // From the input dialog's answer: the run on the chosen file (none: the run ends).
    void startRun(const QString& input);
    // A close request during the estimation: asks whether to stop it.
    void askToStopRun();
    void endRun();
    // Opens the message over the window; `then` runs once it is closed.
    void tell(const std::string& text, std::function<void()> then);
    // The report dialog's answer: none, refused (the input file itself) or the file.
    engine::ReportAnswer reportAnswer(const std::string& inputPath, const QString& chosen);

    // Asked from the run's steps, which wait on the worker for the answers.
    app::GuiQuestions questions_;
    bool busy_ = false;
    bool closeRequested_ = false;
    bool asking_ = false;  // the stop question is open
    std::string inputPath_;  // of the run under way, for the graph window
    std::unique_ptr<engine::Progress> progress_;  // the chains' windows, for the run under way
    app::RunController run_;
    windows::DialogFolder dialogFolder_;  // where the next open or report dialog opens
};
