// The correlation matrix of a questionnaire in a window: choose the data
// file, pick the items, run every pair with a progress bar and Cancel, then
// a table coloured by the posterior mean with each pair's interval on hover
// and its warnings flagged; the files of the command line and a picture of
// the table can be saved. The run works on a thread of its own; the window
// only shows what it reports, through queued calls. Closing the window while
// pairs run, or with a result not exported, asks first.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "matrix/joint_matrix.h"
#include "matrix/matrix_run.h"
#include "matrix/run_forecast.h"
#include "import/item_coding.h"
#include "windows/file_dialog.h"
#include "pictures/picture_file.h"
#include "windows/worker.h"

class Distri_r;
class QComboBox;
class QLabel;
class QListWidget;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace windows {

class MatrixWindow : public QDialog {
    Q_OBJECT

public:
    explicit MatrixWindow(QWidget* parent = nullptr);
    ~MatrixWindow() override;

    // Reads the file and lists its items (all chosen); false with the
    // refusal shown in the status line.
    bool openData(const QString& path);
    // Starts the run over the checked items. With an item beyond an answer
    // scale's size among them, the run's time is estimated first (on the
    // worker) and a run longer than longRunSeconds starts only when the user
    // agrees.
    void startRun();
    void cancelRun();
    bool running() const { return worker_.running(); }

    // Close, the title bar and Escape: while pairs run, or with a result
    // that has not been exported, the window asks first (without waiting in
    // a loop of its own; the question is open in closingQuestion()). Yes
    // stops a run, and the window closes as soon as it has ended.
    void reject() override;
    QMessageBox* closingQuestion() const;

    // The three files of the command line, PREFIX-pairs.csv, PREFIX-matrix.csv
    // and PREFIX.json. Those that exist are replaced only after the user
    // agrees, asked over the window; one that is the data file, never. Ends
    // in exportEnded, at once or from the answer.
    void exportFiles(const QString& prefix);
    // The coloured table as a bitmap (PNG, BMP) or a vector drawing (SVG,
    // PDF), by the file's extension; a name with another ending is written
    // as `otherwise` (the type chosen in the save dialog).
    bool savePicture(const QString& path, pictures::PictureFormat otherwise = pictures::PictureFormat::Png);
    // What a double click on a cell opens: the pair's graph window (its own
    // draws, no report, with its diagnostics), or why the pair has none.
    void showPair(int row, int column);

    // For tests and the status line.
    QString statusText() const;
    QTableWidget* table() const { return table_; }
    QListWidget* itemList() const { return items_; }
    QPushButton* runButton() const { return run_; }
    QPushButton* cancelButton() const { return cancel_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* pictureButton() const { return picture_; }
    QString checkText() const;
    // The categories of the item current in the list: values, names, answers.
    QString itemDetails() const;
    // The data file named above the item list.
    QString fileText() const;
    // How a CSV file without a byte-order mark is decoded: Automatic (the
    // guess) or the encoding chosen; a new choice reads the file again.
    QComboBox* encodingBox() const { return encoding_; }
    // The model of the next run: Pairwise (each pair's own posterior) or
    // Joint (the posterior of the whole matrix, by its chains).
    QComboBox* modelBox() const { return model_; }
    // How the pairwise model computes each pair: Exact (the default) or the
    // chains. The joint model has only its chains: the box is then disabled
    // and shows them.
    QComboBox* methodBox() const { return method_; }
    // The question asked before another data file (or another encoding of
    // this one) drops a result that has not been exported; null when none is open.
    QMessageBox* droppingQuestion() const;

    // A run expected to take longer than this (seconds) is started only
    // after the user agrees.
    double longRunSeconds = 60.0;
    const std::optional<matrix::MatrixRun>& lastRun() const { return result_; }
    // Of a joint run: its chains and the figures beside the pairs (its pairs
    // are lastRun()); empty after a pairwise run.
    const std::optional<matrix::JointMatrixRun>& lastJointRun() const { return joint_; }

signals:
    void runFinished();
    // What exportFiles came to: the files were written, or not, with the
    // reason in the status line.
    void exportEnded(bool saved);

private:
    void chooseData();
    void chooseExport();
    void choosePicture();
    void forecastReady(const matrix::RunForecast& forecast);
    // The run asked for is not started (declined, or cancelled while timed).
    void keepPendingRunUnstarted(const QString& forecast);
    bool writeExport(const QStringList& paths, const QString& prefix);
    void beginRun(const QString& forecast);
    void showDetails();
    void pairDone(std::size_t done, std::size_t total);
    void showProgress();
    void runEnded(matrix::MatrixRun run);
    void jointRunEnded(matrix::JointMatrixRun run);
    void showResult();
    void afterRun();
    // The file, model and method choices, while no run is under way.
    void enableChoices(bool enabled);
    void modelChosen();
    bool jointChosen() const;
    // Opening a file again forgets the result: with one not exported the
    // user is asked first, through the event loop; `then` runs on Yes,
    // `otherwise` on No.
    void askBeforeDropping(const QString& doing, std::function<void()> then, std::function<void()> otherwise);
    void showExactPair(const matrix::PairResult& p, Distri_r& view);
    void showJointPair(const matrix::PairResult& p, Distri_r& view);
    void fillTable();
    void forgetResult();
    void encodingChosen();
    // What closing now would lose, as the question to ask; empty when nothing would be.
    QString closingLoss() const;
    void askBeforeClosing(const QString& question);

    QPushButton* open_ = nullptr;
    QLabel* file_ = nullptr;
    QListWidget* items_ = nullptr;
    QLabel* details_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* check_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* picture_ = nullptr;
    QComboBox* encoding_ = nullptr;
    QComboBox* model_ = nullptr;
    QComboBox* method_ = nullptr;
    int pairwiseMethod_ = 0;  // the method box's choice, kept while the joint model is chosen
    int encodingIndex_ = 0;   // the encoding the file was last read in

    QString path_;
    QString asked_;  // the file last asked for, also when it was refused
    std::optional<import::RawTable> raw_;
    std::vector<std::string> byDefault_;  // the items chosen when the file was opened
    import::ItemSet chosen_;  // the items of the result shown
    import::ItemSet pending_; // the items of the run about to start, while its time is estimated
    import::ItemSet runItems_;  // the items of the run under way, which the worker reads
    std::optional<matrix::MatrixRun> result_;
    std::optional<matrix::JointMatrixRun> joint_;  // without its pairs, which are result_
    bool runJoint_ = false;  // the model and method of the run under way or last run
    engine::Method runMethod_ = engine::Method::exact;
    engine::Method resultMethod_ = engine::Method::exact;  // of the result shown (pairwise)
    QElapsedTimer clock_;
    QTimer* tick_ = nullptr;  // the status line's time, every second of a run
    std::size_t done_ = 0;    // pairs finished of the run
    QString forecast_;        // the run's time told before it, if any
    bool estimating_ = false;  // the pairs run (not only the timing before them)
    bool exported_ = false;    // the last result's tables are saved
    bool closeAgreed_ = false;  // the user chose to close: the window goes once the run has ended
    QPointer<QMessageBox> closingQuestion_;
    QPointer<QMessageBox> droppingQuestion_;
    // The forecast or the run, one at a time; last, so that it ends its job
    // before anything the job reads goes.
    windows::Worker worker_;
    windows::DialogFolder folder_;
};

}  // namespace windows
