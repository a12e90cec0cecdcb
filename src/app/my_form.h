// The main window: Go starts the analysis run, Close ends the program.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <string>

#include "app/run_controller.h"
#include "engine/data_set.h"
#include "engine/input_file.h"
#include "platform/report_writer.h"
#include "windows/file_dialog.h"
#include "windows/worker.h"

class QCloseEvent;
class QKeyEvent;
class QPushButton;

class MyForm : public QDialog {
    Q_OBJECT

public:
    explicit MyForm(QWidget* parent = nullptr);
    // Waits for the timing of a likelihood evaluation still under way.
    ~MyForm() override;

    QPushButton* buttonGo = nullptr;
    QPushButton* buttonClose = nullptr;
    // Opens the correlation matrix of a whole questionnaire; below Go and
    // Close, which keep their places.
    QPushButton* buttonMatrix = nullptr;
    engine::SecondPass fin;

    // The analysis run; everything it writes goes to the report file. The
    // file dialogs (each made afresh, so it opens with an empty name) and
    // the data stage run here; the estimation goes on after this
    // returns, on the run controller, and the run ends in estimationEnded().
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
    // True when the estimation was started (the run then ends later).
    bool runAnalysis();
    // Times a likelihood evaluation on a worker; likelihoodTimed() goes on.
    bool continueWithEstimation(engine::DataSet data);
    void likelihoodTimed(double perEvaluation);
    void estimationEnded();
    // True when the run is short enough or the user chose to start it.
    bool userStartsLongRun(const engine::DataSet& data, double perEvaluation);
    // A close request during the estimation: asks whether to stop it.
    void askToStopRun();
    void endRun();
    // Closes the report and tells the user how it ended.
    void finishReport(platform::ReportWriter& report, const std::string& lead);
    void tell(const std::string& text);

    bool busy_ = false;
    bool closeRequested_ = false;
    bool asking_ = false;  // the stop question is open
    bool endedWhileAsking_ = false;  // the run's end waits for the question's answer
    std::unique_ptr<platform::ReportWriter> report_;  // open from the data stage to the run's end
    std::string inputPath_;                           // of the run under way, for the graph window
    engine::DataSet timedData_;                       // read by timing_ until likelihoodTimed()
    windows::Worker timing_;
    app::RunController run_;
    windows::DialogFolder dialogFolder_;  // where the next open or report dialog opens
};
