#include "windows/matrix_window.h"

#include "windows/matrix_table_picture.h"
#include "pictures/picture_file.h"

#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/data_stage.h"
#include "engine/exact_draws.h"
#include "engine/exact_pass.h"
#include "matrix/definiteness.h"
#include "matrix/joint_files.h"
#include "matrix/matrix_files.h"
#include "matrix/pair_analysis.h"
#include "import/data_file.h"
#include "import/decimal_text.h"
#include "platform/file_problem.h"
#include "platform/filesystem_path.h"
#include "platform/number_text.h"
#include "platform/replacing_file.h"
#include "texts/definiteness_text.h"
#include "texts/diagnostics_text.h"
#include "texts/forecast_text.h"
#include "texts/import_text.h"
#include "texts/item_choice_text.h"
#include "texts/joint_text.h"
#include "texts/save_text.h"
#include "windows/distri_r.h"
#include "windows/export_targets.h"
#include "windows/greyed_cells.h"
#include "windows/message_box.h"
#include "windows/pair_mark.h"

namespace windows {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The data file as the command line names it in its JSON, so that both front
// ends write the same document for the same file.
std::string absolutePath(const QString& path)
{
    std::error_code ec;
    const std::filesystem::path given = platform::filesystemPath(path.toStdString());
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    return platform::utf8Text((ec ? given : absolute).lexically_normal());
}

std::string fixed(double v, int decimals) { return platform::formatFixed(v, decimals, platform::userSymbols()); }

std::string elapsed(double seconds)
{
    return seconds < 60.0 ? fixed(seconds, 1) + " s"
                          : platform::formatInteger(static_cast<std::int64_t>(seconds / 60.0), platform::userSymbols())
                                + " min " + fixed(std::fmod(seconds, 60.0), 0) + " s";
}

// White at 0, blue towards +1, red towards -1: the usual diverging scale of
// correlation pictures, readable in grey print by its lightness.
QColor colourOf(double r)
{
    const double t = std::clamp(std::fabs(r), 0.0, 1.0);
    const QColor end = r >= 0.0 ? QColor(33, 102, 172) : QColor(178, 24, 43);
    const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(255, end.red()), mix(255, end.green()), mix(255, end.blue()));
}

// The whole file or nothing, as the command line writes it: the file of that
// name is replaced only once every byte is written, a link stays a link and
// a device is written in place. QSaveFile would put a plain file where a
// link's device was, and tell a full disk as "Unknown error".
std::optional<platform::FileProblem> writeBytes(const QString& path, const std::string& bytes)
{
    auto created = platform::ReplacingFile::create(path.toStdString(), platform::Replacement::throughCopy);
    if (auto* problem = std::get_if<platform::FileProblem>(&created))
        return *problem;
    platform::ReplacingFile& file = std::get<platform::ReplacingFile>(created);
    if (auto problem = file.writeAll(bytes.data(), bytes.size()))
        return problem;  // the new file is discarded with it
    return file.commit();
}

const char* const kMethodTip =
    "Exact: each pair's posterior computed exactly, in milliseconds, with no Monte Carlo error.\nChains (MCMC): "
    "four Metropolis chains a pair, each pair the bits of its one-pair analysis.";
const char* const kJointMethodTip =
    "The joint model is sampled by its chains only; the method applies to the pairwise model.";

const char* const kNoDataFile =
    "No data file chosen: a CSV or TSV file with a header row of item names, an SPSS .sav or a Stata .dta file.";

std::string integer(std::int64_t v) { return platform::formatInteger(v, platform::userSymbols()); }

// An item's categories as its details show them: from an SPSS or Stata
// file one line per value with the name its value label gives it, else the
// values on one line; a wide item shows its first values and its last.
std::string itemDetailsText(const import::Item& item, std::int64_t rows)
{
    constexpr std::int32_t kShown = 12;
    std::string text = item.name + ": " + integer(item.observed) + " answers of " + integer(rows) + " cases, "
                       + integer(item.K()) + " categories";
    const auto value = [&item](std::int32_t k) { return import::roundTripText(item.values[static_cast<std::size_t>(k)]); };
    bool labelled = false;
    for (std::int32_t k = 0; k < item.K(); ++k)
        labelled = labelled || item.categories[static_cast<std::size_t>(k)] != value(k);
    if (labelled) {
        for (std::int32_t k = 0; k < item.K() && k < kShown; ++k) {
            const std::string& name = item.categories[static_cast<std::size_t>(k)];
            text.append("\n").append(value(k));
            if (name != value(k))
                text.append(" = ").append(name);
        }
        if (item.K() > kShown)
            text += "\n… and " + integer(item.K() - kShown) + " more";
        return text;
    }
    text += "\nvalues ";
    const std::int32_t head = item.K() > kShown ? kShown - 2 : item.K();
    for (std::int32_t k = 0; k < head; ++k)
        text += (k == 0 ? "" : ", ") + value(k);
    if (head < item.K())
        text += ", …, " + value(item.K() - 1);
    return text;
}

}  // namespace

MatrixWindow::MatrixWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Correlation matrix");
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    open_ = new QPushButton("Data file…", this);
    file_ = new QLabel(kNoDataFile, this);
    file_->setWordWrap(true);
    fileRow->addWidget(open_);
    fileRow->addWidget(file_, 1);
    layout->addLayout(fileRow);

    auto* middle = new QHBoxLayout;
    items_ = new QListWidget(this);
    items_->setMaximumWidth(220);
    items_->setToolTip("The items to analyse: every column that looks like an answer scale is checked.");
    details_ = new QLabel(this);
    details_->setWordWrap(true);
    details_->setMaximumWidth(220);
    details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* itemColumn = new QVBoxLayout;
    itemColumn->addWidget(items_, 1);
    itemColumn->addWidget(details_);
    table_ = new QTableWidget(this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Greyed while a run goes, like the rest of the view.
    table_->setItemDelegate(new GreyedCells(table_));
    table_->horizontalHeader()->setDefaultSectionSize(56);
    middle->addLayout(itemColumn);
    middle->addWidget(table_, 1);
    layout->addLayout(middle, 1);

    auto* runRow = new QHBoxLayout;
    run_ = new QPushButton("Run", this);
    run_->setEnabled(false);
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setFormat("%v of %m pairs");
    progress_->setTextVisible(false);  // until a run says how many pairs there are
    runRow->addWidget(run_);
    runRow->addWidget(cancel_);
    runRow->addWidget(progress_, 1);
    layout->addLayout(runRow);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    check_ = new QLabel(this);
    check_->setWordWrap(true);
    layout->addWidget(check_);
    // Room for two lines each from the start, so that a longer sentence does
    // not move Run and Cancel away from under the mouse.
    for (QLabel* line : {status_, check_}) {
        line->setMinimumHeight(2 * line->fontMetrics().lineSpacing());
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    auto* saveRow = new QHBoxLayout;
    export_ = new QPushButton("Export tables…", this);
    picture_ = new QPushButton("Save picture…", this);
    export_->setEnabled(false);
    picture_->setEnabled(false);
    auto* close = new QPushButton("Close", this);
    saveRow->addWidget(export_);
    saveRow->addWidget(picture_);
    saveRow->addStretch(1);
    saveRow->addWidget(close);
    layout->addLayout(saveRow);
    resize(900, 620);

    // A pair can take minutes (a wide item's table): the time shown goes on
    // between the pairs' ends.
    tick_ = new QTimer(this);
    tick_->setInterval(1000);
    connect(tick_, &QTimer::timeout, this, &MatrixWindow::showProgress);
    connect(open_, &QPushButton::clicked, this, &MatrixWindow::chooseData);
    connect(run_, &QPushButton::clicked, this, &MatrixWindow::startRun);
    connect(cancel_, &QPushButton::clicked, this, &MatrixWindow::cancelRun);
    connect(export_, &QPushButton::clicked, this, &MatrixWindow::chooseExport);
    connect(picture_, &QPushButton::clicked, this, &MatrixWindow::choosePicture);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(table_, &QTableWidget::cellDoubleClicked, this, &MatrixWindow::showPair);
    connect(items_, &QListWidget::currentRowChanged, this, &MatrixWindow::showDetails);

    // Last, so that the other controls keep their places and tab order.
    auto* encodingLabel = new QLabel("Encoding:", this);
    encoding_ = new QComboBox(this);
    encoding_->addItem("Automatic", static_cast<int>(import::TextChoice::guess));
    encoding_->addItem("UTF-8", static_cast<int>(import::TextChoice::utf8));
    encoding_->addItem("Shift-JIS", static_cast<int>(import::TextChoice::shiftJis));
    encoding_->addItem("Windows-1252", static_cast<int>(import::TextChoice::windows1252));
    encoding_->setToolTip("How a CSV or TSV file is decoded. Automatic: by its byte-order mark, else UTF-8 if it "
                          "is valid UTF-8, else Shift-JIS or Windows-1252 as the guide's rule says.");
    encodingLabel->setBuddy(encoding_);
    fileRow->addWidget(encodingLabel);
    fileRow->addWidget(encoding_);
    connect(encoding_, &QComboBox::activated, this, &MatrixWindow::encodingChosen);

    // Below the items they apply to, and after the encoding in tab order.
    auto* choices = new QFormLayout;
    model_ = new QComboBox(this);
    model_->addItem("Pairwise");
    model_->addItem("Joint");
    model_->setToolTip("Pairwise: each pair's own posterior, from the pair's complete cases.\nJoint: the "
                       "posterior of the whole correlation matrix, positive definite, from every case (missing "
                       "answers augmented); at most 200 items, and its chains take minutes.");
    method_ = new QComboBox(this);
    method_->addItem("Exact", static_cast<int>(engine::Method::exact));
    method_->addItem("Chains (MCMC)", static_cast<int>(engine::Method::mcmc));
    method_->setToolTip(kMethodTip);
    choices->addRow("Model:", model_);
    choices->addRow("Method:", method_);
    itemColumn->insertLayout(1, choices);
    connect(model_, &QComboBox::currentIndexChanged, this, &MatrixWindow::modelChosen);
}

// The job reads the window's items: it ends before they go.
MatrixWindow::~MatrixWindow() { worker_.stopAndWait(); }

void MatrixWindow::reject()
{
    const QString loss = closeAgreed_ ? QString() : closingLoss();
    if (!loss.isEmpty()) {
        askBeforeClosing(loss);
        return;
    }
    // Nothing to lose: the timing before a run's pairs ends at once.
    worker_.stopAndWait();
    closeAgreed_ = false;  // shown again, the window asks again
    QDialog::reject();
}

QMessageBox* MatrixWindow::closingQuestion() const { return closingQuestion_; }
QMessageBox* MatrixWindow::droppingQuestion() const { return droppingQuestion_; }

QString MatrixWindow::closingLoss() const
{
    if (estimating_ && runJoint_)
        return "The joint model is still running.\nStop it and close the window? Nothing of the run is kept.";
    if (estimating_)
        return "The correlation matrix is still running.\nStop it and close the window? The pairs that have "
               "finished are not kept (Cancel keeps them for export).";
    if (!result_ || exported_
        || std::none_of(result_->pairs.begin(), result_->pairs.end(),
                        [](const matrix::PairResult& p) { return p.status == matrix::PairStatus::estimated; }))
        return {};
    return "The correlation matrix has not been exported.\nClose the window? Its pairs are not kept (Export "
           "tables saves them).";
}

// The question is opened and answered through the event loop, so the run
// goes on meanwhile and its end is shown; a Yes stops the run, and the run's
// end (within a second) closes the window.
void MatrixWindow::askBeforeClosing(const QString& question)
{
    if (closingQuestion_)
        return;
    closingQuestion_ = windows::openYesNo(this, "Correlation matrix", question, [this](bool yes) {
        if (!yes)
            return;
        closeAgreed_ = true;
        if (!estimating_) {
            close();
            return;
        }
        cancelRun();
    });
}

QString MatrixWindow::statusText() const { return status_->text(); }
QString MatrixWindow::checkText() const { return check_->text(); }
QString MatrixWindow::itemDetails() const { return details_->text(); }
QString MatrixWindow::fileText() const { return file_->text(); }

// The item current in the list, coded as the run would code it when named:
// a column skipped by default shows why, or its categories if it may be chosen.
void MatrixWindow::showDetails()
{
    const QListWidgetItem* current = items_->currentItem();
    if (!raw_ || !current) {
        details_->clear();
        return;
    }
    const std::string name = current->text().toStdString();
    auto coded = import::chooseItems(*raw_, {name});
    if (auto* p = std::get_if<import::ImportProblem>(&coded)) {
        details_->setText(q(texts::importProblemText(*p)));
        return;
    }
    const import::ItemSet& set = std::get<import::ItemSet>(coded);
    if (!set.items.empty())
        details_->setText(q(itemDetailsText(set.items.front(), raw_->rows)));
    else if (!set.skipped.empty())
        details_->setText(q(name + " " + texts::skippedColumnReason(set.skipped.front())));
}

// A result belongs to the file it was run on: once another file is opened,
// showing or exporting it would put the old matrix under the new name.
void MatrixWindow::forgetResult()
{
    result_.reset();
    joint_.reset();
    chosen_ = {};
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
    status_->clear();
    check_->clear();
    table_->setEnabled(true);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    export_->setEnabled(false);
    picture_->setEnabled(false);
}

void MatrixWindow::encodingChosen()
{
    if (asked_.isEmpty()) {
        encodingIndex_ = encoding_->currentIndex();
        return;
    }
    askBeforeDropping("Read the file again in this encoding?",
                      [this] {
                          encodingIndex_ = encoding_->currentIndex();
                          openData(asked_);
                      },
                      [this] { encoding_->setCurrentIndex(encodingIndex_); });
}

void MatrixWindow::chooseData()
{
    askBeforeDropping("Open another data file?", [this] {
        windows::askFile(this, &folder_, QFileDialog::AcceptOpen, "Questionnaire data file",
                         "Questionnaire data (*.csv *.tsv *.txt *.sav *.zsav *.dta);;All files (*)",
                         [this](const QString& path) {
                             if (!path.isEmpty())
                                 openData(path);
                         });
    }, {});
}

void MatrixWindow::askBeforeDropping(const QString& doing, std::function<void()> then, std::function<void()> otherwise)
{
    if (droppingQuestion_)
        return;
    if (!result_ || exported_
        || std::none_of(result_->pairs.begin(), result_->pairs.end(),
                        [](const matrix::PairResult& p) { return p.status == matrix::PairStatus::estimated; })) {
        then();
        return;
    }
    droppingQuestion_ = windows::openYesNo(
        this, "Correlation matrix",
        "The correlation matrix has not been exported.\n" + doing + " Its pairs are not kept (Export tables saves them).",
        [this, then = std::move(then), otherwise = std::move(otherwise)](bool yes) {
            droppingQuestion_.clear();  // answered: a new question may come before the box is deleted
            if (yes)
                then();
            else if (otherwise)
                otherwise();
        });
}

bool MatrixWindow::jointChosen() const { return model_->currentIndex() == 1; }

// The joint model has no exact method: the box shows its chains, and the
// pairwise model gets back the user's own choice.
void MatrixWindow::modelChosen()
{
    const bool joint = jointChosen();
    if (joint) {
        pairwiseMethod_ = method_->currentIndex();
        method_->setCurrentIndex(method_->findData(static_cast<int>(engine::Method::mcmc)));
    } else {
        method_->setCurrentIndex(pairwiseMethod_);
    }
    method_->setEnabled(!joint && !running());
    method_->setToolTip(joint ? kJointMethodTip : kMethodTip);
}

void MatrixWindow::enableChoices(bool enabled)
{
    open_->setEnabled(enabled);
    encoding_->setEnabled(enabled);
    model_->setEnabled(enabled);
    method_->setEnabled(enabled && !jointChosen());
}

bool MatrixWindow::openData(const QString& path)
{
    if (running())
        return false;
    asked_ = path;
    auto raw = import::readDataFile(path.toStdString(),
                                    static_cast<import::TextChoice>(encoding_->currentData().toInt()));
    items_->clear();
    details_->clear();
    byDefault_.clear();
    forgetResult();
    run_->setEnabled(false);
    // The file named above the list is the one whose items it lists: a
    // refused file leaves none, and the last file's name would mislead.
    path_.clear();
    file_->setText(kNoDataFile);
    if (auto* p = std::get_if<import::ImportProblem>(&raw)) {
        raw_.reset();
        status_->setText(q(texts::importProblemText(*p)));
        return false;
    }
    raw_ = std::move(std::get<import::RawTable>(raw));
    auto byDefault = import::chooseItems(*raw_, {});
    if (auto* p = std::get_if<import::ImportProblem>(&byDefault)) {
        raw_.reset();
        status_->setText(q(texts::importProblemText(*p)));
        return false;
    }
    const import::ItemSet& set = std::get<import::ItemSet>(byDefault);
    for (const import::Item& item : set.items)
        byDefault_.push_back(item.name);
    path_ = path;
    file_->setText(path);
    for (const import::RawColumn& col : raw_->columns) {
        auto* entry = new QListWidgetItem(q(col.name), items_);
        const bool isItem = std::any_of(set.items.begin(), set.items.end(),
                                        [&](const import::Item& i) { return i.name == col.name; });
        entry->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        entry->setCheckState(isItem ? Qt::Checked : Qt::Unchecked);
        for (const import::SkippedColumn& s : set.skipped)
            if (s.name == col.name) {
                entry->setToolTip(q(s.name + " " + texts::skippedColumnReason(s)));
                if (!s.choosable)
                    entry->setFlags(Qt::NoItemFlags);
            }
    }
    status_->setText(q(platform::formatInteger(static_cast<std::int64_t>(set.items.size()), platform::userSymbols())
                       + " items chosen of " + platform::formatInteger(static_cast<std::int64_t>(raw_->columns.size()),
                                                                       platform::userSymbols())
                       + " columns, " + platform::formatInteger(raw_->rows, platform::userSymbols()) + " cases."));
    run_->setEnabled(true);
    // The details open on the first item the run will take, not on an
    // identifier column left unchecked before it; none checked shows none.
    for (int row = 0; row < items_->count(); ++row)
        if (items_->item(row)->checkState() == Qt::Checked) {
            items_->setCurrentRow(row);
            break;
        }
    return true;
}

void MatrixWindow::startRun()
{
    if (!raw_ || running())
        return;
    std::vector<std::string> names;
    for (int i = 0; i < items_->count(); ++i)
        if (items_->item(i)->checkState() == Qt::Checked)
            names.push_back(items_->item(i)->text().toStdString());
    if (names.size() < 2) {
        status_->setText("Check at least two items.");
        return;
    }
    // The items as chosen when the file was opened are asked for as the
    // command line asks without --items, so that the JSON lists the columns
    // that were skipped the same way.
    auto chosen = import::chooseItems(*raw_, names == byDefault_ ? std::vector<std::string>{} : names);
    if (auto* p = std::get_if<import::ImportProblem>(&chosen)) {
        status_->setText(q(texts::importProblemText(*p)));
        return;
    }
    // The result shown keeps its own items until a run replaces it.
    import::ItemSet& picked = std::get<import::ItemSet>(chosen);
    if (picked.items.size() < 2) {
        status_->setText("Fewer than two of the checked items have two or more observed values.");
        return;
    }
    if (jointChosen()) {
        if (const auto refusal = matrix::jointRefusal(picked)) {
            status_->setText(q(texts::jointRefusalText(absolutePath(path_), *refusal)));
            return;
        }
    }
    pending_ = std::move(picked);
    run_->setEnabled(false);
    enableChoices(false);
    cancel_->setEnabled(true);
    export_->setEnabled(false);
    picture_->setEnabled(false);
    // The exact method takes milliseconds a pair and the joint model's
    // sweeps do not grow with the categories: only the pairs' chains are timed.
    if (jointChosen() || static_cast<engine::Method>(method_->currentData().toInt()) == engine::Method::exact
        || import::wideItems(pending_).empty()) {
        beginRun({});
        return;
    }
    // Timing the pairs of a wide item takes up to a quarter of a second a
    // pair: on the worker, so that the window stays responsive.
    status_->setText("Estimating how long the run will take…");
    worker_.start([this](std::stop_token stop) { return matrix::forecastRun(pending_, 0, stop); },
                  [this](const matrix::RunForecast& forecast) { forecastReady(forecast); });
}

void MatrixWindow::forecastReady(const matrix::RunForecast& forecast)
{
    // Cancel while the pairs were timed leaves a partial estimate: not worth telling.
    const bool cancelled = worker_.stopRequested();
    const QString sentence =
        cancelled ? QString()
                  : q(texts::forecastText(forecast.wide, forecast.seconds, forecast.threads, platform::userSymbols()));
    if (cancelled)
        return keepPendingRunUnstarted(sentence);
    if (forecast.seconds <= longRunSeconds)
        return beginRun(sentence);
    // Asked over the window; the run starts from the answer.
    windows::openYesNo(this, "Correlation matrix", sentence + "\nStart it?", [this, sentence](bool yes) {
        if (yes)
            beginRun(sentence);
        else
            keepPendingRunUnstarted(sentence);
    });
}

void MatrixWindow::keepPendingRunUnstarted(const QString& forecast)
{
    pending_ = {};
    run_->setEnabled(true);
    enableChoices(true);
    cancel_->setEnabled(false);
    // The result shown, if any, is still the one to save.
    export_->setEnabled(result_.has_value());
    picture_->setEnabled(result_.has_value());
    status_->setText(forecast.isEmpty() ? QString("The run was not started.") : forecast + " The run was not started.");
}

void MatrixWindow::beginRun(const QString& forecast)
{
    // The choices stay as they are until the run ends (their boxes are disabled).
    runJoint_ = jointChosen();
    runMethod_ = static_cast<engine::Method>(method_->currentData().toInt());
    runItems_ = std::move(pending_);
    pending_ = {};
    const auto pairs = static_cast<int>(runItems_.items.size() * (runItems_.items.size() - 1) / 2);
    // The joint chains sample every element at once: no pair finishes before the others.
    progress_->setRange(0, runJoint_ ? 0 : pairs);
    progress_->setValue(0);
    progress_->setTextVisible(!runJoint_);
    status_->setText(forecast.isEmpty() ? QString("Running…") : "Running… " + forecast);
    // The last result stays what Export and the close question mean until this
    // run ends; greyed and named, it cannot be read as the new run's.
    if (result_) {
        table_->setEnabled(false);
        check_->setText("Previous result, shown until this run ends. " + check_->text());
    }
    forecast_ = forecast;
    estimating_ = true;
    done_ = 0;
    clock_.start();
    tick_->start();
    if (runJoint_) {
        // The command line's run of --model joint with its default lengths.
        worker_.start([this](std::stop_token stop) { return matrix::runJointMatrix(runItems_, matrix::defaultJointSettings(), stop); },
                      [this](matrix::JointMatrixRun run) { jointRunEnded(std::move(run)); });
        return;
    }
    matrix::MatrixSettings settings{0, true};
    settings.method = runMethod_;
    worker_.start(
        [this, settings](std::stop_token stop) {
            return matrix::runMatrix(runItems_, settings, stop, [this](std::size_t done, std::size_t total) {
                worker_.post([this, done, total] { pairDone(done, total); });
            });
        },
        [this](matrix::MatrixRun run) {
            joint_.reset();
            runEnded(std::move(run));
        });
}

void MatrixWindow::cancelRun()
{
    worker_.requestStop();
    cancel_->setEnabled(false);
    status_->setText("Stopping…");
}

void MatrixWindow::pairDone(std::size_t done, std::size_t /*total: the bar's maximum*/)
{
    // The bar follows every pair that finishes, also those finishing after
    // Cancel; the status line keeps saying that the run is stopping.
    progress_->setValue(static_cast<int>(done));
    done_ = done;
    showProgress();
}

void MatrixWindow::showProgress()
{
    if (!running() || worker_.stopRequested())
        return;
    const auto total = static_cast<std::size_t>(progress_->maximum());
    const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
    if (runJoint_) {
        status_->setText(q("Running the joint model's four chains, " + elapsed(seconds) + " elapsed."));
        return;
    }
    std::string text = platform::formatInteger(static_cast<std::int64_t>(done_), platform::userSymbols()) + " of "
                       + platform::formatInteger(static_cast<std::int64_t>(total), platform::userSymbols())
                       + " pairs, " + elapsed(seconds) + " elapsed";
    if (const auto left = matrix::remainingSeconds(done_, total, seconds, matrix::runThreads(0)))
        text += ", about " + elapsed(*left) + " left";
    // Before the first pair ends the forecast still says what to expect.
    const QString before = done_ == 0 ? (forecast_.isEmpty() ? QString("Running… ") : "Running… " + forecast_ + " ")
                                      : QString();
    status_->setText(before + q(text + "."));
}

void MatrixWindow::jointRunEnded(matrix::JointMatrixRun run)
{
    if (!run.run.cancelled) {
        matrix::MatrixRun pairs = std::move(run.run);
        run.run = {};
        joint_ = std::move(run);
        runEnded(std::move(pairs));
        return;
    }
    // A stopped joint run has no draws of any element: nothing of it is
    // kept, and the result shown before it, if any, is again the one to
    // look at and to export.
    tick_->stop();
    estimating_ = false;
    runItems_ = {};
    run_->setEnabled(true);
    enableChoices(true);
    cancel_->setEnabled(false);
    std::string text = "Cancelled: the joint model keeps nothing of a run that has not finished.";
    if (result_) {
        showResult();
        text += " The previous result is shown.";
    } else {
        forgetResult();
        progress_->setRange(0, 1);
    }
    status_->setText(q(text));
    emit runFinished();
    afterRun();
}

void MatrixWindow::runEnded(matrix::MatrixRun run)
{
    tick_->stop();
    result_ = std::move(run);
    chosen_ = std::move(runItems_);
    runItems_ = {};
    resultMethod_ = runMethod_;
    estimating_ = false;
    exported_ = false;
    run_->setEnabled(true);
    enableChoices(true);
    cancel_->setEnabled(false);
    std::size_t estimated = 0;
    for (const matrix::PairResult& p : result_->pairs)
        estimated += p.status == matrix::PairStatus::estimated ? 1 : 0;
    const auto& sym = platform::userSymbols();
    std::string text = platform::formatInteger(static_cast<std::int64_t>(estimated), sym) + " of "
                       + platform::formatInteger(static_cast<std::int64_t>(result_->pairs.size()), sym)
                       + " pairs estimated in " + elapsed(result_->seconds)
                       + (joint_ ? " under the joint model."
                          : resultMethod_ == engine::Method::exact ? " by the exact method."
                                                                   : " by the chains.");
    if (result_->cancelled)
        text += " Cancelled: the pairs that finished are shown and can be exported; the others are marked cancelled.";
    status_->setText(q(text));
    showResult();
    emit runFinished();
    afterRun();
}

// The result kept, as it is shown once its run has ended: the coloured
// table, the eigenvalue line, the bar's count of the pairs that finished.
void MatrixWindow::showResult()
{
    // The bar of a joint run was busy without a count: it counts the pairs now.
    progress_->setRange(0, static_cast<int>(result_->pairs.size()));
    progress_->setTextVisible(true);
    table_->setEnabled(true);
    fillTable();
    std::vector<std::string> names;
    for (const import::Item& item : chosen_.items)
        names.push_back(item.name);
    check_->setText(
        q(texts::definitenessText(matrix::checkDefiniteness(*result_, names.size()), names, platform::userSymbols())));
    progress_->setValue(static_cast<int>(result_->pairs.size()
                                         - static_cast<std::size_t>(std::count_if(
                                             result_->pairs.begin(), result_->pairs.end(), [](const matrix::PairResult& p) {
                                                 return p.status == matrix::PairStatus::cancelled;
                                             }))));
    export_->setEnabled(true);
    picture_->setEnabled(true);
}

// A close the user agreed to during the run happens now; a question still
// open is now about what closing would lose, or goes when nothing would be.
void MatrixWindow::afterRun()
{
    if (closeAgreed_) {
        close();
        return;
    }
    if (!closingQuestion_)
        return;
    if (const QString loss = closingLoss(); loss.isEmpty())
        closingQuestion_->close();
    else
        closingQuestion_->setText(loss);
}

void MatrixWindow::fillTable()
{
    const auto n = static_cast<int>(chosen_.items.size());
    table_->clear();
    table_->setRowCount(n);
    table_->setColumnCount(n);
    QStringList headers;
    for (const import::Item& item : chosen_.items)
        headers << q(item.name);
    table_->setHorizontalHeaderLabels(headers);
    table_->setVerticalHeaderLabels(headers);
    for (int i = 0; i < n; ++i) {
        const QString details = q(itemDetailsText(chosen_.items[static_cast<std::size_t>(i)], chosen_.rows));
        table_->horizontalHeaderItem(i)->setToolTip(details);
        table_->verticalHeaderItem(i)->setToolTip(details);
    }
    const platform::RegionalSymbols& sym = platform::userSymbols();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            if (i == j) {
                cell->setText(q(fixed(1.0, 2)));
                cell->setBackground(colourOf(1.0));
                cell->setForeground(Qt::white);
                table_->setItem(i, j, cell);
                continue;
            }
            const matrix::PairResult& p =
                result_->pairs[matrix::pairIndex(static_cast<std::size_t>(std::min(i, j)),
                                                 static_cast<std::size_t>(std::max(i, j)), static_cast<std::size_t>(n))];
            std::string tip = chosen_.items[static_cast<std::size_t>(i)].name + " – "
                              + chosen_.items[static_cast<std::size_t>(j)].name + ", n = "
                              + platform::formatInteger(p.N, sym) + "\n";
            if (p.status != matrix::PairStatus::estimated) {
                cell->setText("—");
                cell->setBackground(QColor(220, 220, 220));
                tip += p.message.value_or("");
            } else {
                const matrix::PairFigures& f = p.figures;
                // An estimated pair has its mean and interval.
                cell->setText(q(fixed(*f.mean, 2) + windows::pairMark(p.warnings)));
                cell->setBackground(colourOf(*f.mean));
                cell->setForeground(std::fabs(*f.mean) > 0.6 ? Qt::white : Qt::black);
                tip += "posterior mean " + fixed(*f.mean, 3) + ", 95% interval [" + fixed(*f.q025, 3) + ", "
                       + fixed(*f.q975, 3) + "]";
                for (const auto& w : p.warnings)
                    tip += "\n" + windows::warningMark(w) + " " + texts::warningText(w, sym);
            }
            cell->setToolTip(q(tip));
            table_->setItem(i, j, cell);
        }
}

void MatrixWindow::showPair(int row, int column)
{
    // During a run the table is the last result's, greyed: it opens nothing.
    if (!result_ || row == column || running())
        return;
    const std::size_t n = chosen_.items.size();
    const matrix::PairResult& p = result_->pairs[matrix::pairIndex(
        static_cast<std::size_t>(std::min(row, column)), static_cast<std::size_t>(std::max(row, column)), n)];
    const bool viewable = p.status == matrix::PairStatus::estimated
                          && (joint_ || p.method == engine::Method::exact || !p.draws.empty());
    if (!viewable) {
        windows::openMessage(this, QMessageBox::Information, "Pair", table_->item(row, column)->toolTip());
        return;
    }
    // The pair's graph window in viewing mode, no report: opened over this
    // window without a loop of its own, and gone once closed.
    auto* view = new Distri_r(this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowModality(Qt::WindowModal);
    view->setWindowTitle(q(chosen_.items[p.first].name + " – " + chosen_.items[p.second].name));
    if (joint_)
        showJointPair(p, *view);
    else if (p.method == engine::Method::exact)
        showExactPair(p, *view);
    else {
        view->setDraws(p.draws);
        if (p.diagnostics)
            view->setDiagnostics({*p.diagnostics, p.chains});
    }
    view->show();
}

// The density computed again from the pair's table (milliseconds), as the
// run computed it: the run keeps no pair's posterior but its figures. The
// frame holds the pair's exact draws, as in the picture of its one-pair run.
void MatrixWindow::showExactPair(const matrix::PairResult& p, Distri_r& view)
{
    const auto posterior =
        matrix::exactPairPosterior(matrix::pairTable(chosen_.items[p.first], chosen_.items[p.second]));
    if (!posterior)
        return;
    double smallest = 1.0;
    double largest = -1.0;
    for (const std::vector<double>& draws : engine::exactDraws(*posterior, std::nullopt)) {
        smallest = std::min(smallest, *std::min_element(draws.begin(), draws.end()));
        largest = std::max(largest, *std::max_element(draws.begin(), draws.end()));
    }
    view.setExactPass(engine::exactDensityPass(*posterior, smallest, largest));
}

// The element's marginal posterior from its draws in the joint chains, and
// the chains' trace with its diagnostics; the draws are gathered for this
// window only.
void MatrixWindow::showJointPair(const matrix::PairResult& p, Distri_r& view)
{
    const std::size_t n = chosen_.items.size();
    std::vector<std::vector<double>> chains = matrix::elementChains(
        joint_->chains, matrix::pairIndex(p.first, p.second, n), n * (n - 1) / 2);
    view.setDraws(matrix::pooledDraws(chains));
    if (p.diagnostics)
        view.setDiagnostics({*p.diagnostics, std::move(chains)});
}

void MatrixWindow::chooseExport()
{
    // The name typed is a prefix, not a file that is written: Qt's question
    // about replacing it would ask about the wrong file. exportFiles asks
    // about the three it writes.
    const auto offer = [](QFileDialog& dialog) { dialog.setOption(QFileDialog::DontConfirmOverwrite, true); };
    windows::askFileAndFilter(this, &folder_, QFileDialog::AcceptSave, "Export tables: the prefix of the three files",
                              offer, [this](const std::optional<windows::ChosenFile>& chosen) {
                                  const QString prefix = chosen ? windows::exportPrefix(chosen->path) : QString();
                                  if (!prefix.isEmpty())
                                      exportFiles(prefix);
                              });
}

void MatrixWindow::exportFiles(const QString& prefix)
{
    if (!result_ || running())
        return emit exportEnded(false);
    const QStringList paths = windows::exportPaths(prefix);
    // The data file read again under an output's name would be lost.
    for (const QString& path : paths)
        if (engine::isSameFile(absolutePath(path_), absolutePath(path))) {
            status_->setText(path + " is the data file; choose another prefix. Nothing was exported.");
            return emit exportEnded(false);
        }
    const QString question = windows::replaceQuestion(paths);
    if (question.isEmpty())
        return emit exportEnded(writeExport(paths, prefix));
    windows::openYesNo(this, "Export tables", question, [this, paths, prefix](bool yes) {
        if (!yes)
            status_->setText("Nothing was exported.");
        emit exportEnded(yes && writeExport(paths, prefix));
    });
}

bool MatrixWindow::writeExport(const QStringList& paths, const QString& prefix)
{
    const platform::RegionalSymbols plain;
    const matrix::WarningWords words = [&plain](const diagnostics::Warning& w) {
        return texts::warningText(w, plain);
    };
    const diagnostics::DefinitenessCheck check = matrix::checkDefiniteness(*result_, chosen_.items.size());
    // What the command line records: the method of a pairwise run; a joint
    // run's JSON amended with its model, chains and posteriors.
    matrix::RunSettings settings{"polychoric-bayes " POLYCHORIC_VERSION, absolutePath(path_), 0};
    if (!joint_)
        settings.method = resultMethod_;
    std::string json = matrix::matrixJson(chosen_, *result_, check, settings, words);
    if (joint_)
        json = matrix::jointJson(json, *joint_);
    const std::pair<QString, std::string> files[] = {{paths[0], matrix::pairsCsv(chosen_, *result_, words)},
                                                     {paths[1], matrix::meansCsv(chosen_, *result_)},
                                                     {paths[2], std::move(json)}};
    for (const auto& [path, bytes] : files) {
        if (const auto problem = writeBytes(path, bytes)) {
            status_->setText(QString::fromStdString(texts::notSavedText(path.toStdString(), *problem)));
            return false;
        }
    }
    status_->setText(prefix + "-pairs.csv, -matrix.csv and .json were saved.");
    exported_ = true;
    return true;
}

namespace {

constexpr const char* kPngFilter = "PNG picture (*.png)";
constexpr const char* kSvgFilter = "SVG drawing (*.svg)";
constexpr const char* kPdfFilter = "PDF drawing (*.pdf)";

pictures::PictureFormat filterFormat(const QString& filter)
{
    return filter == kSvgFilter ? pictures::PictureFormat::Svg
           : filter == kPdfFilter ? pictures::PictureFormat::Pdf
                                  : pictures::PictureFormat::Png;
}

// The picture types of the save dialog, PNG first and selected; a bare name
// takes the ending of the type chosen, as in the graph window.
void offerMatrixPictures(QFileDialog& dialog)
{
    QStringList filters{kPngFilter};
    if (pictures::svgPicturesBuilt())
        filters << kSvgFilter;
    filters << kPdfFilter;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    dialog.setDefaultSuffix("png");
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const pictures::PictureFormat format = filterFormat(filter);
        dialog.setDefaultSuffix(format == pictures::PictureFormat::Svg   ? "svg"
                                : format == pictures::PictureFormat::Pdf ? "pdf"
                                                                       : "png");
    });
}

}  // namespace

void MatrixWindow::choosePicture()
{
    windows::askFileAndFilter(this, &folder_, QFileDialog::AcceptSave, "Save the coloured matrix", offerMatrixPictures,
                              [this](const std::optional<windows::ChosenFile>& chosen) {
                                  if (chosen)
                                      savePicture(chosen->path, filterFormat(chosen->nameFilter));
                              });
}

bool MatrixWindow::savePicture(const QString& path, pictures::PictureFormat otherwise)
{
    // The whole table as drawn by the picture painter: a window too small
    // for a long questionnaire would otherwise save only what it shows.
    // The name's ending decides the format, as in the graph window and the
    // command line; another ending gets `otherwise`.
    const pictures::PictureFormat format = pictures::pictureFormatFor(path).value_or(otherwise);
    const auto paint = [this](QPainter& g, QPaintDevice&) { windows::paintPicture(g, *table_); };
    if (const auto problem = pictures::writePicture(path, format, windows::pictureSize(*table_), paint, "Correlation matrix")) {
        status_->setText(QString::fromStdString(texts::notSavedText(path.toStdString(), *problem)));
        return false;
    }
    status_->setText(path + " was saved.");
    return true;
}

}  // namespace windows
