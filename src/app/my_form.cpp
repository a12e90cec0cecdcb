#include "app/my_form.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>

#include <utility>

#include "app/window_progress.h"
#include "engine/data_stage.h"
#include "engine/pair_run.h"
#include "engine/report_lines.h"
#include "engine/run_time_estimate.h"
#include "platform/number_text.h"
#include "platform/qt_locale.h"
#include "texts/file_text.h"
#include "texts/run_text.h"
#include "windows/distri_r.h"
#include "windows/file_dialog.h"
#include "windows/layout_scale.h"
#include "windows/matrix_window.h"
#include "windows/message_box.h"

MyForm::MyForm(QWidget* parent) : QDialog(parent), questions_(this)
{
    InitializeComponent();
    connect(&run_, &app::RunController::finished, this, &MyForm::runFinished);
}

// A step waiting for an answer goes on without one; then the run
// controller's worker waits for the step still under way.
MyForm::~MyForm() { questions_.giveUp(); }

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
    // Over this window, without a loop of its own; gone once closed.
    auto* window = new windows::MatrixWindow(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

void MyForm::buttonGo_Click()
{
    if (busy_)
        return;
    busy_ = true;
    windows::askFile(this, &dialogFolder_, QFileDialog::AcceptOpen, "入力データファイル名？", "Text File (*.txt)",
                     [this](const QString& input) { startRun(input); });
}

void MyForm::startRun(const QString& input)
{
    if (input.isEmpty())
        return endRun();
    inputPath_ = input.toStdString();
    progress_ = app::windowProgress(&run_);
    // The windows draw their own passes in the graph window; the report of a
    // disk that fills up is told of at the run's end.
    engine::PairRunOptions options;
    options.keepDraws = true;
    options.bandwidths.clear();
    options.endsOnUnwritableReport = false;
    engine::RunFrontEnd& answers = *this;
    run_.start(std::make_unique<engine::PairRun>(inputPath_, options, answers));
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
// ends by itself, and the window closes then. The run waits for the answer
// if the chains end meanwhile: the graph window would open over the
// question, which would then stay behind it.
void MyForm::askToStopRun()
{
    if (!run_.running() || asking_)
        return;
    asking_ = true;
    run_.hold();
    const QString question =
        QStringLiteral("The analysis is still running.\nStop it? The report keeps what has been written so far.");
    windows::openYesNo(this, QString(), question, [this](bool stop) {
        asking_ = false;
        // A run that ended while the question was open is whole: nothing to stop.
        if (stop)
            run_.requestStop();
        run_.release();
    });
}

bool MyForm::startsLongRun(const engine::DataSet& data, double perEvaluation)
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
    const QString question = QStringLiteral("The estimation of this %1 \u00D7 %2 table will take about %3 "
                                            "(one likelihood evaluation takes %4 s here, and a run makes about %5).\n"
                                            "Start it?")
                                 .arg(data.Kx)
                                 .arg(data.Ky)
                                 .arg(duration, number(perEvaluation, 3), number(engine::kLikelihoodsPerRun, 0));
    return questions_.ask<bool>(
        [this, question](std::function<void(bool)> reply) { windows::openYesNo(this, QString(), question, reply); },
        false);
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

void MyForm::tell(const std::string& text, std::function<void()> then)
{
    windows::openPlainMessage(this, QString::fromStdString(text), std::move(then));
}

engine::ReportAnswer MyForm::chooseReport(const std::string& inputPath)
{
    return questions_.ask<engine::ReportAnswer>(
        [this, inputPath](std::function<void(engine::ReportAnswer)> reply) {
            windows::askFile(this, &dialogFolder_, QFileDialog::AcceptSave, "出力ファイル名", "TextFile (*.txt)",
                             [this, inputPath, reply](const QString& chosen) { reply(reportAnswer(inputPath, chosen)); });
        },
        engine::NoReport{});
}

engine::ReportAnswer MyForm::reportAnswer(const std::string& inputPath, const QString& chosen)
{
    if (chosen.isEmpty())
        return engine::NoReport{};
    const std::string reportPath = chosen.toStdString();
    if (engine::isSameFile(inputPath, reportPath))
        return engine::OutputsRefused{texts::sameFileText(reportPath)};
    buttonGo->setEnabled(false);
    return engine::ReportChoice{reportPath};
}

std::string MyForm::problemLine(const engine::RunProblem& problem)
{
    return texts::runProblemText(problem, platform::userSymbols());
}

// The graph window appends its own lines; the run closes the report once it
// has closed. The run's step waits meanwhile, and with it what the window
// reads: the record, the analysis and the report.
void MyForm::estimated(const engine::PairRecord& record, const engine::Analysis* analysis,
                       platform::ReportWriter* report)
{
    if (record.end != engine::PairEnd::completed)
        return;
    questions_.ask<bool>(
        [this, &record, analysis, report](std::function<void(bool)> reply) {
            auto* graph = new Distri_r(this);
            graph->setAttribute(Qt::WA_DeleteOnClose);
            graph->SetFout(report);
            graph->SetInputPath(inputPath_);
            graph->setDiagnostics(app::takeGraphData(record, *analysis));
            connect(graph, &QDialog::finished, graph, [reply] { reply(true); });
            graph->open();
        },
        false);
}

void MyForm::runFinished()
{
    const engine::PairRun& run = *run_.run();
    const engine::RunOutcome& outcome = run.outcome();
    const std::string& reportPath = run.reportPath();
    const std::string why =
        outcome.problem ? texts::runProblemText(*outcome.problem, platform::userSymbols()) : std::string();
    progress_.reset();
    // The window closes once the message has been read, as the run ends.
    std::string message;
    bool closes = true;
    switch (outcome.ending) {
    case engine::RunOutcome::Ending::quietly:
        return endRun();
    case engine::RunOutcome::Ending::refused:
        // Go was disabled once the report was chosen; it is offered again.
        buttonGo->setEnabled(true);
        message = why;
        closes = false;
        break;
    case engine::RunOutcome::Ending::reportFailed:
        message = texts::reportFailedText(reportPath, texts::fileProblemText(*outcome.reportProblem));
        break;
    case engine::RunOutcome::Ending::reportSaved:
        message = texts::reportSavedText(why, reportPath);
        break;
    case engine::RunOutcome::Ending::stopped:
        message = texts::reportSavedText(engine::stoppedLine(), reportPath);
        break;
    case engine::RunOutcome::Ending::completed:
        message = texts::reportSavedText(std::string(), reportPath);
        break;
    }
    tell(message, [this, closes] {
        if (closes)
            close();
        endRun();
    });
}
