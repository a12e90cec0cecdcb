/*
 * Builds a window from one run's figures and chains: figure table and warnings on the left, trace
 * picture on the right, with the exact comparison beneath it only when its rows are given. The
 * constructor creates every widget once; afterwards only the trace changes, redrawn at each
 * resize, the first of which Qt delivers when the window is shown. Saving paints the plot again
 * from the window's own copy of the chains, at the size of the last drawn picture, so a resize
 * must come before a save.
 */
#include "windows/diagnostics_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>

#include <algorithm>
#include <optional>
#include <QVBoxLayout>

#include "platform/number_text.h"
#include "texts/diagnostics_text.h"
#include "texts/exact_comparison_text.h"
#include "texts/save_text.h"
#include "windows/file_dialog.h"
#include "windows/message_box.h"
#include "pictures/picture_file.h"
#include "windows/picture_dialog.h"
#include "pictures/trace_plot.h"

namespace windows {

namespace {

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

// A read-only table of its text cells, each figure in sight without
// scrolling: columns as wide and rows as tall as their text, and the table
// at least as large as all of them.
void fitToRows(QTableWidget* table)
{
    // Hidden, the vertical header still keeps the row heights, which the minimum height below is
    // summed from.
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // Must follow the column fitting, since length() is the sum of the current column widths.
    table->setMinimumWidth(table->horizontalHeader()->length() + 24);
    // Rows come after columns because wrapped text needs a height that depends on its column's
    // width.
    table->resizeRowsToContents();
    // Header, rows and the frame's top and bottom edges: a header of 25, rows totalling 300 and a
    // frame of 1 give 25 + 300 + 2 = 327.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length()
                            + 2 * table->frameWidth());
}

}  // namespace

// The chains are copied into the window, so later redraws and saves do not depend on the caller
// keeping `data` alive.
DiagnosticsWindow::DiagnosticsWindow(const DiagnosticsData& data, QWidget* parent)
    : QDialog(parent), chains_(data.chains)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Diagnostics"));
    const platform::RegionalSymbols& symbols = platform::userSymbols();

    const std::vector<texts::FigureRow> rows = texts::figureRows(data.figures, symbols);
    // The row count is fixed here, before filling, because setItem needs an existing cell; the
    // table then owns the items.
    figures = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    figures->setHorizontalHeaderLabels({QStringLiteral("Figure"), QStringLiteral("Value")});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        figures->setItem(static_cast<int>(i), 0, new QTableWidgetItem(qs(rows[i].label)));
        auto* value = new QTableWidgetItem(qs(rows[i].value));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figures->setItem(static_cast<int>(i), 1, value);
    }
    fitToRows(figures);

    // One bulleted line per warning; trimmed() below drops the last line break, and a text still
    // empty means there were no warnings.
    QString text;
    for (const auto& w : data.figures.warnings)
        text += QStringLiteral("\u2022 ") + qs(texts::warningText(w, symbols)) + QStringLiteral("\n");
    warnings = new QLabel(text.isEmpty() ? QStringLiteral("No warnings: the chains agree, the effective sample "
                                                          "sizes are large enough and every chain moved well.")
                                         : text.trimmed(),
                          this);
    warnings->setWordWrap(true);
    warnings->setTextInteractionFlags(Qt::TextSelectableByMouse);

    trace = new QLabel(this);
    // This explicit minimum takes the place of the label's own hint, which grows with the pixmap
    // it holds; without it the window could not shrink again after a large trace was drawn.
    trace->setMinimumSize(480, 320);
    trace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    trace->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    buttonSave = new QPushButton(QStringLiteral("Save trace"), this);
    buttonClose = new QPushButton(QStringLiteral("Close"), this);
    // Push buttons in a QDialog are auto-default, so Return could otherwise trigger Save or Close.
    for (QPushButton* b : {buttonSave, buttonClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(figures, 1);
    left->addWidget(warnings);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(buttonSave);
    buttons->addWidget(buttonClose);
    auto* right = new QVBoxLayout;
    right->addWidget(trace, 1);
    // Called between the trace and the buttons because the layout stacks in call order; with no
    // rows both comparison pointers stay null.
    if (!data.exact.empty())
        addComparison(data.exact, right);
    right->addLayout(buttons);
    auto* all = new QHBoxLayout(this);
    // Stretch 0 against 1 gives extra window width to the trace side.
    all->addLayout(left, 0);
    all->addLayout(right, 1);

    connect(buttonSave, &QPushButton::clicked, this, &DiagnosticsWindow::save);
    connect(buttonClose, &QPushButton::clicked, this, &DiagnosticsWindow::close);
    // Comes last because the size hint needs the finished layouts. A hint of 1250 x 600 opens at
    // 1250 x 640.
    resize(std::max(1100, sizeHint().width()), std::max(640, sizeHint().height()));
}

// Appends heading, table and verdict to `into`. The cells and the verdict are both derived from
// the same `rows`.
void DiagnosticsWindow::addComparison(const std::vector<engine::FigureComparison>& rows, QVBoxLayout* into)
{
    const platform::RegionalSymbols& symbols = platform::userSymbols();
    const std::vector<texts::ComparisonRow> cells = texts::comparisonRows(rows, symbols);
    comparison = new QTableWidget(static_cast<int>(cells.size()), 6, this);
    comparison->setHorizontalHeaderLabels({QStringLiteral("Figure"), QStringLiteral("Exact"),
                                           QStringLiteral("Chains"), QStringLiteral("Difference"),
                                           QStringLiteral("Monte Carlo SE"), QStringLiteral("In MCSEs")});
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const texts::ComparisonRow& c = cells[i];
        // The order here must match the header labels above, and the count must match the loop's
        // six columns.
        const QString texts[] = {qs(c.label), qs(c.exact), qs(c.chains), qs(c.difference), qs(c.mcse), qs(c.errors)};
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Tested for every column, so a warning row is bold from label to last figure.
            if (c.warns) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            comparison->setItem(static_cast<int>(i), column, item);
        }
    }
    // Runs after filling so that the bold cells, which can be wider, are measured too.
    fitToRows(comparison);
    // As tall as its rows and no taller: the trace above takes the rest.
    comparison->setMaximumHeight(comparison->minimumHeight());

    QString verdict;
    // The line break goes before each line except the first, so two lines give "a\nb" with nothing
    // trailing.
    for (const std::string& line : texts::comparisonVerdict(rows, symbols))
        verdict += (verdict.isEmpty() ? QString() : QStringLiteral("\n")) + qs(line);
    comparisonVerdict = new QLabel(verdict, this);
    comparisonVerdict->setWordWrap(true);
    comparisonVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* heading = new QLabel(qs(texts::comparisonHeading()), this);
    heading->setWordWrap(true);
    into->addWidget(heading);
    into->addWidget(comparison);
    into->addWidget(comparisonVerdict);
}

// The dialog's layout has already placed its children when this handler runs, so the trace is
// drawn at the label's new size.
void DiagnosticsWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    drawTrace();
}

// Keeps the image as well as showing it: picture() returns it and saveAs() takes its size from it.
void DiagnosticsWindow::drawTrace()
{
    picture_ = pictures::traceImage(chains_, trace->size());
    trace->setPixmap(QPixmap::fromImage(picture_));
}

void DiagnosticsWindow::save()
{
    // The window keeps no folder: each Save opens where Qt starts.
    windows::askFileAndFilter(this, nullptr, QFileDialog::AcceptSave, QString(), windows::offerPictureFormats,
                              [this](const std::optional<windows::ChosenFile>& chosen) {
                                  // An empty choice ends the save without a message.
                                  if (chosen)
                                      saveAs(*chosen);
                              });
}

void DiagnosticsWindow::saveAs(const windows::ChosenFile& chosen)
{
    const QString& path = chosen.path;
    // Like the density picture: the name's extension chooses the format,
    // else the filter; a bitmap file holds exactly the pixels shown.
    const pictures::PictureFormat format =
        pictures::pictureFormatFor(path).value_or(pictures::filterFormat(chosen.nameFilter));
    // Paints from chains_ instead of copying picture_, which supplies only the size; chains_ is
    // const, so the file shows the same data as the window.
    const auto paint = [this](QPainter& g, QPaintDevice& device) { pictures::paintTrace(g, device, chains_); };
    // A returned problem means failure; the early return keeps the success message from following
    // it.
    if (const auto problem = pictures::writePicture(path, format, picture_.size(), paint, QStringLiteral("Trace plot of rho"))) {
        windows::openPlainMessage(this, QString::fromStdString(texts::notSavedText(path.toStdString(), *problem)));
        return;
    }
    windows::openPlainMessage(this, path + QStringLiteral(" was saved."));
}

}  // namespace windows
