#include "app/my_form.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <system_error>
#include <utility>
#include <variant>

#include "app/estimation_stage.h"
#include "engine/run_time_estimate.h"
#include "platform/number_text.h"
#include "platform/qt_locale.h"
#include "engine/data_stage.h"
#include "windows/distri_r.h"
#include "windows/file_dialog.h"
#include "windows/layout_scale.h"
#include "windows/matrix_window.h"

MyForm::MyForm(QWidget* parent) : QDialog(parent)
{
    InitializeComponent();
    connect(&run_, &app::RunController::finished, this, &MyForm::estimationEnded);
}

// The timing worker waits for an evaluation still under way.
MyForm::~MyForm() = default;

void MyForm::InitializeComponent()
{
    setWindowTitle("MyForm");
    // Layout units: pixels of a design font whose average character cell is 8 x 15.
    const windows::LayoutScale s = windows::LayoutScale::of(QFontMetrics(font()), 8.0, 15.0);
    resize(s.x(282), s.y(253));

    buttonGo = new QPushButton("Go", this);
    buttonGo->setGeometry(s.x(36), s.y(97), s.x(75), s.y(23));
    buttonClose = new QPushButton("Close", this);
    buttonClose->setGeometry(s.x(158), s.y(97), s.x(85), s.y(23));
    buttonMatrix = new QPushButton("Correlation matrix…", this);
    buttonMatrix->setGeometry(s.x(36), s.y(140), s.x(207), s.y(23));
    setTabOrder(buttonGo, buttonClose);
    setTabOrder(buttonClose, buttonMatrix);
    connect(buttonGo, &QPushButton::clicked, this, &MyForm::buttonGo_Click);
    connect(buttonClose, &QPushButton::clicked, this, &MyForm::buttonClose_Click);
    connect(buttonMatrix, &QPushButton::clicked, this, &MyForm::buttonMatrix_Click);
}

void MyForm::buttonClose_Click() { close(); }

void MyForm::buttonMatrix_Click()
{
    if (busy_)
        return;
    MatrixWindow window(this);
    window.exec();
}

void MyForm::buttonGo_Click()
{
    if (busy_)
        return;
    busy_ = true;
    if (!runAnalysis())
        endRun();
}

void MyForm::endRun()
{
    busy_ = false;
    emit runEnded();
    if (closeRequested_)
        close();
}

void MyForm::reject()
{
    if (busy_) {
        closeRequested_ = true;
        askToStopRun();
        return;
    }
    QDialog::reject();
}

void MyForm::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        closeRequested_ = true;
        event->ignore();
        askToStopRun();
        return;
    }
    QDialog::closeEvent(event);
}

// Only while the chains run: in the dialogs and the graph window the run
// ends by itself, and the window closes then.
void MyForm::askToStopRun()
{
    if (!run_.running() || asking_)
        return;
    asking_ = true;
    QMessageBox box(QMessageBox::Question, QString(),
                    QStringLiteral("The analysis is still running.\nStop it? The report keeps what has been "
                                   "written so far."),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    const bool stop = box.exec() == QMessageBox::Yes;
    asking_ = false;
    if (std::exchange(endedWhileAsking_, false)) {
        // Whole, with nothing left to stop; from the event loop, as the end
        // comes otherwise, since a close asked from inside the close that
        // asked the question would be ignored.
        QMetaObject::invokeMethod(this, &MyForm::estimationEnded, Qt::QueuedConnection);
        return;
    }
    if (stop)
        run_.requestStop();
}

bool MyForm::userStartsLongRun(const engine::DataSet& data, double perEvaluation)
{
    const double seconds = engine::estimatedRunSeconds(perEvaluation);
    if (seconds <= longRunSeconds)
        return true;
    const platform::RegionalSymbols symbols = platform::systemRegionalSymbols();
    const auto number = [&symbols](double v, int decimals) {
        return QString::fromStdString(platform::formatFixed(v, decimals, symbols));
    };
    const QString duration = seconds < 5400 ? number(seconds / 60, 0) + QStringLiteral(" minutes")
                                            : number(seconds / 3600, 1) + QStringLiteral(" hours");
    QMessageBox box(QMessageBox::Question, QString(),
                    QStringLiteral("The estimation of this %1 \u00D7 %2 table will take about %3 "
                                   "(one likelihood evaluation takes %4 s here, and a run makes about %5).\n"
                                   "Start it?")
                        .arg(data.Kx)
                        .arg(data.Ky)
                        .arg(duration, number(perEvaluation, 3), number(engine::kLikelihoodsPerRun, 0)),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Only Close and the title bar end the program; a dialog's Escape would end
// it by a stray key press.
void MyForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MyForm::tell(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), QString::fromStdString(text), QMessageBox::Ok,
                    this);
    box.exec();
}

bool MyForm::runAnalysis()
{
    const QString input =
        windows::askFile(this, dialogFolder_, QFileDialog::AcceptOpen, "入力データファイル名？", "Text File (*.txt)");
    if (input.isEmpty())
        return false;
    const std::string inputPath = input.toStdString();

    auto first = engine::readFirstPass(inputPath);
    if (auto* problem = std::get_if<engine::InputProblem>(&first)) {
        tell(engine::describeProblem(inputPath, *problem));
        return false;
    }
    const engine::InputHeader header = std::get<engine::InputHeader>(first);
    if (auto problem = engine::refuseDeclaredSizes(header)) {
        tell(engine::describeProblem(inputPath, *problem));
        return false;
    }

    if (auto problem = fin.open(inputPath, header.encoding)) {
        tell(engine::cannotOpenMessage(inputPath, problem->reason));
        return false;
    }
    const QString chosen =
        windows::askFile(this, dialogFolder_, QFileDialog::AcceptSave, "出力ファイル名", "TextFile (*.txt)");
    if (chosen.isEmpty()) {
        fin.close();
        return false;
    }
    const std::string reportPath = chosen.toStdString();
    if (engine::isSameFile(inputPath, reportPath)) {
        fin.close();
        tell(engine::sameFileMessage(reportPath));
        return false;
    }

    buttonGo->setEnabled(false);
    report_ = std::make_unique<platform::ReportWriter>();
    platform::ReportWriter& report = *report_;
    if (auto problem = report.create(reportPath)) {
        fin.close();
        buttonGo->setEnabled(true);
        tell(engine::cannotCreateMessage(reportPath, problem->reason));
        return false;
    }
    engine::writeReportStart(report, inputPath);
    engine::DataStageOutcome outcome = engine::runDataStage(inputPath, header, fin, report);
    if (outcome.end != engine::DataStageEnd::ready) {
        finishReport(report, outcome.lead);
        close();
        return false;
    }
    inputPath_ = inputPath;
    return continueWithEstimation(std::move(outcome.data));
}

void MyForm::finishReport(platform::ReportWriter& report, const std::string& lead)
{
    const std::string path = report.path();
    if (auto problem = report.close())
        tell(engine::reportFailedMessage(path, problem->reason));
    else
        tell(engine::reportSavedMessage(lead, path));
}

// The data are ready and the report head is written. One evaluation of a
// large table takes seconds, so it is timed on a worker while the windows
// stay live (Go is disabled and busy_ guards the rest); its end comes back
// through the event loop to likelihoodTimed().
bool MyForm::continueWithEstimation(engine::DataSet data)
{
    // Each finished section goes to disk at once: a run that ends abnormally
    // later still leaves what it had written.
    report_->flush();
    timedData_ = std::move(data);
    timing_.start(
        [this](std::stop_token) {
            try {
                return engine::secondsPerLikelihood(timedData_);
            } catch (...) {
                return 0.0;  // no estimate: the run itself reports what goes wrong
            }
        },
        [this](double seconds) { likelihoodTimed(seconds); });
    return true;
}

// Asks about a long run, then samples and summarises off the GUI thread; the
// run goes on in estimationEnded().
void MyForm::likelihoodTimed(double perEvaluation)
{
    const engine::DataSet data = std::move(timedData_);
    if (!userStartsLongRun(data, perEvaluation)) {
        const std::string line = "The estimation was not started: the user stopped it before it began.";
        report_->writeLine(line);
        finishReport(*report_, line);
        report_.reset();
        close();
        endRun();
        return;
    }
    bool started = false;
    try {
        started = app::startEstimationStage(run_, data);
    } catch (const std::system_error& e) {
        const std::string line =
            "The estimation failed: the analysis could not start its thread (" + e.code().message() + ")";
        report_->writeLine(line);
        finishReport(*report_, line);
        report_.reset();
        close();
    }
    if (!started)
        endRun();
}

// Show the graph window (which appends its own lines), then close the report.
void MyForm::estimationEnded()
{
    // The chains can end while the stop question is open: the graph window
    // would open over the question, which would then stay behind it. The
    // end waits for the answer instead.
    if (asking_) {
        endedWhileAsking_ = true;
        return;
    }
    platform::ReportWriter& report = *report_;
    app::EstimationOutcome outcome = app::finishEstimationStage(run_, report);
    report.flush();
    if (!outcome.ok) {
        finishReport(report, outcome.failure);
    } else {
        {
            Distri_r graph(this);
            graph.SetFout(&report);
            graph.SetInputPath(inputPath_);
            graph.setDiagnostics(std::move(outcome.diagnostics));
            graph.exec();
        }
        finishReport(report, std::string());
    }
    report_.reset();
    close();
    endRun();
}
