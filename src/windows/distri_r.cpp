#include "windows/distri_r.h"

#include "platform/number_text.h"
#include "platform/qt_locale.h"
#include "platform/same_file.h"
#include "platform/report_writer.h"
#include "engine/posterior_density.h"
#include "texts/density_text.h"
#include "texts/save_text.h"
#include "windows/file_dialog.h"
#include "windows/layout_scale.h"
#include "windows/message_box.h"
#include "pictures/picture_file.h"
#include "windows/picture_dialog.h"
#include "windows/pooled_draws.h"

#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

Distri_r::Distri_r(QWidget* parent)
    : QDialog(parent),
      displaySymbols_(platform::systemRegionalSymbols()),
      defaultBandwidthText_(qs(platform::formatGeneral(kDefaultBandwidth, displaySymbols_)))
{
    InitializeComponent();
}

Distri_r::~Distri_r() = default;

void Distri_r::InitializeComponent()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Distri_r"));
    // The layout is given in pixels of a design font whose average character
    // cell is 8 x 15.
    const auto scale = windows::LayoutScale::of(QFontMetrics(font()), 8.0, 15.0);

    label1 = new QLabel(QStringLiteral("kw = "), this);
    textBox1 = new QLineEdit(defaultBandwidthText_, this);
    buttonDraw = new QPushButton(QStringLiteral("Draw"), this);
    buttonSave = new QPushButton(QStringLiteral("Save"), this);
    buttonClose = new QPushButton(QStringLiteral("Close"), this);
    buttonDiagnostics = new QPushButton(QStringLiteral("Diagnostics"), this);
    pictureBox1 = new QLabel(this);

    label1->setFont(QFont(QStringLiteral("MS UI Gothic"), 12));
    label1->move(scale.x(0), scale.y(11));
    label1->adjustSize();  // the label sizes itself to its text
    textBox1->setGeometry(scale.rect(4, 35, 99, 22));
    buttonDraw->setGeometry(scale.rect(4, 94, 100, 29));
    buttonSave->setGeometry(scale.rect(4, 160, 100, 29));
    buttonClose->setGeometry(scale.rect(4, 249, 100, 29));
    // Added after the window's own controls, below them, last in tab order.
    buttonDiagnostics->setGeometry(scale.rect(4, 290, 100, 29));
    // Shown once the run has given its diagnostics.
    buttonDiagnostics->setEnabled(false);
    buttonDiagnostics->setVisible(false);
    pictureBox1->setGeometry(scale.rect(195, 80, 133, 62));
    pictureBox1->setFocusPolicy(Qt::NoFocus);
    pictureBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resize(scale.x(379), scale.y(328));

    // Return in the text box must not press a button behind the user's back.
    for (QPushButton* b : {buttonDraw, buttonSave, buttonClose, buttonDiagnostics}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    setTabOrder(textBox1, buttonDraw);
    setTabOrder(buttonDraw, buttonSave);
    setTabOrder(buttonSave, buttonClose);
    setTabOrder(buttonClose, buttonDiagnostics);

    connect(buttonDraw, &QPushButton::clicked, this, &Distri_r::buttonDraw_Click);
    connect(buttonSave, &QPushButton::clicked, this, &Distri_r::buttonSave_Click);
    connect(buttonClose, &QPushButton::clicked, this, &Distri_r::buttonClose_Click);
    connect(buttonDiagnostics, &QPushButton::clicked, this, &Distri_r::buttonDiagnostics_Click);
}

void Distri_r::SetFout(platform::ReportWriter* hfout) { fout = hfout; }

void Distri_r::setDraws(std::vector<double> ascending) { ownDraws_ = std::move(ascending); }

void Distri_r::setExactPass(engine::DensityPass pass)
{
    exactPass_ = std::move(pass);
    const QString why = QStringLiteral("The exact posterior is drawn as it is computed, without a kernel: "
                                       "there are no draws to smooth, so there is no bandwidth to choose.");
    textBox1->clear();
    textBox1->setPlaceholderText(QStringLiteral("exact"));
    for (QWidget* w : std::initializer_list<QWidget*>{label1, textBox1, buttonDraw}) {
        w->setEnabled(false);
        w->setToolTip(why);
    }
}

void Distri_r::setDiagnostics(windows::DiagnosticsData data)
{
    diagnostics_ = std::make_unique<const windows::DiagnosticsData>(std::move(data));
    buttonDiagnostics->setEnabled(true);
    buttonDiagnostics->setVisible(true);
}

void Distri_r::buttonDiagnostics_Click()
{
    finishOpening();
    if (!diagnostics_)
        return;
    // Over this window, without a loop of its own; gone once closed.
    auto* window = new windows::DiagnosticsWindow(*diagnostics_, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

void Distri_r::SetInputPath(const std::string& path) { inputPath_ = path; }

// The window system applies the maximised state asynchronously: the opening
// step waits for the new size in resizeEvent instead of spinning the event
// loop. Until it has run, whatever the user does in the window first lets
// it run, so the opening pass stays the first one and uses the text the box
// had when the window appeared.
void Distri_r::setVisible(bool visible)
{
    if (!visible)
        finishOpening();
    QDialog::setVisible(visible);
    if (!visible || opening_ != Opening::notShown)
        return;
    opening_ = Opening::waiting;
    designSize_ = size();
    openingText_ = textBox1->text();
    setWindowState(windowState() | Qt::WindowMaximized);
    // A system that ignores the request sends no new size: the window then
    // opens at its design size.
    QTimer::singleShot(kMaximiseWaitMs, this, &Distri_r::finishOpening);
}

void Distri_r::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Drawn from the event loop, not inside the resize, since a refused
    // pass shows a message box.
    if (opening_ == Opening::waiting && event->size() != designSize_)
        QMetaObject::invokeMethod(this, &Distri_r::finishOpening, Qt::QueuedConnection);
}

void Distri_r::finishOpening()
{
    if (opening_ != Opening::waiting)
        return;
    opening_ = Opening::done;
    Distri_r_Load();
    emit openingDone();
}

void Distri_r::keyPressEvent(QKeyEvent* event)
{
    // Only Close and the title bar end the window: Escape would end the
    // analysis run's wait by accident.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Distri_r::Distri_r_Load()
{
    repaint();
    const int left = buttonDraw->x() + buttonDraw->width() + 1;
    placePictureArea(left, 0, width() - 1 - left, height());
    drawPass(openingText_);
}

void Distri_r::placePictureArea(int left, int top, int width, int height)
{
    pictureBox1->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

QImage Distri_r::picture() const { return pictureBox1->pixmap().toImage(); }

std::int32_t Distri_r::pos_x(double x) const { return frame().pos_x(x); }

std::int32_t Distri_r::pos_y(double y) const { return frame().pos_y(y); }

pictures::PictureFrame Distri_r::frame() const { return {pw, ph, x0, y0, xu, yu}; }

void Distri_r::showPlainMessage(const QString& text) { windows::openPlainMessage(this, text); }

// Read the bandwidth, write the report lines, paint: a pass that cannot draw
// is refused before the report lines, so it writes nothing.
void Distri_r::DrawDistri_r() { drawPass(textBox1->text()); }

void Distri_r::drawPass(const QString& text)
{
    if (exactPass_) {
        placeFrame();
        showPass(*exactPass_);
        return;
    }
    const std::optional<double> kw = bandwidthFromBox(text);
    if (!kw)
        return;
    const std::optional<engine::DensityPass> p = passToDraw(*kw, text);
    if (!p)
        return;
    writeReportLines(*kw, *p);
    placeFrame();
    showPass(*p);
}

std::optional<engine::DensityPass> Distri_r::passToDraw(double kw, const QString& text)
{
    const bool own = !ownDraws_.empty();
    const std::int32_t n = own ? static_cast<std::int32_t>(ownDraws_.size()) : cmmn::n_smpls;
    if (n < 1 || (!own && cmmn::smpls_rho.size() < static_cast<std::size_t>(n))) {
        showPlainMessage(QStringLiteral("There are no posterior draws to draw."));
        return std::nullopt;
    }
    const double* s = own ? ownDraws_.data() : cmmn::smpls_rho.data();
    engine::DensityPass p = engine::computeDensityPass(s, n, kw);
    if (const std::optional<QString> why = undrawableBandwidthMessage(text, p)) {
        showPlainMessage(*why);
        return std::nullopt;
    }
    return p;
}

void Distri_r::writeReportLines(double kw, const engine::DensityPass& p)
{
    if (!fout)
        return;
    const platform::RegionalSymbols& symbols = platform::userSymbols();
    fout->writeLine("");
    fout->writeLine("GraphRho was called with kw = " + platform::formatGeneral(kw, symbols));
    fout->writeLine("Rho_MAP = " + platform::formatGeneral(p.rho_MAP, symbols));
    fout->flush();  // the window may stay open long: keep the report current on disk
}

void Distri_r::placeFrame()
{
    const pictures::PictureFrame f = pictures::PictureFrame::forSize(pictureBox1->width(), pictureBox1->height());
    pw = f.pw;
    ph = f.ph;
    x0 = f.x0;
    y0 = f.y0;
    xu = f.xu;
    yu = f.yu;
}

void Distri_r::showPass(const engine::DensityPass& p)
{
    const QSize size(std::max(pictureBox1->width(), 1), std::max(pictureBox1->height(), 1));
    pictureBox1->setPixmap(QPixmap::fromImage(pictures::renderBitmap(size, p)));
    lastPass_ = p;
    lastSize_ = size;
}

// The opening text stands for the default itself, so that the first pass
// draws with exactly 0.005 whatever the locale makes of its own notation.
std::optional<double> Distri_r::bandwidthFromBox(const QString& text)
{
    if (text == defaultBandwidthText_)
        return kDefaultBandwidth;
    const std::optional<double> parsed = platform::parseUserNumber(text);
    if (!parsed) {
        showPlainMessage(QStringLiteral("The bandwidth kw = \"%1\" is not a number.").arg(text));
        return std::nullopt;
    }
    if (!(*parsed > 0.0) || !std::isfinite(*parsed)) {
        showPlainMessage(
            QStringLiteral("The bandwidth kw = \"%1\" must be a positive finite number.").arg(text));
        return std::nullopt;
    }
    return parsed;
}

// Any bandwidth from the grid's spacing up to its width gives a curve: each
// draw then lies within half a bandwidth of a grid point, and the
// normalisation stays finite.
std::optional<QString> Distri_r::undrawableBandwidthMessage(const QString& text,
                                                            const engine::DensityPass& pass) const
{
    const engine::DensityFault fault = engine::densityFault(pass);
    if (fault == engine::DensityFault::none)
        return std::nullopt;
    const QString why = QString::fromUtf8(texts::densityFaultReason(fault));
    return QStringLiteral("The bandwidth kw = \"%1\" gives no curve to draw: %2.\n"
                          "Try a bandwidth between %3 and %4 (the spacing of the grid and its width).")
        .arg(text, why, qs(platform::formatGeneral(pass.range / engine::kGridIntervals, displaySymbols_)),
             qs(platform::formatGeneral(pass.range, displaySymbols_)));
}

void Distri_r::buttonDraw_Click()
{
    finishOpening();
    DrawDistri_r();
}

void Distri_r::buttonSave_Click()
{
    finishOpening();
    windows::askFileAndFilter(this, &saveFolder_, QFileDialog::AcceptSave, QString(), windows::offerPictureFormats,
                              [this](const std::optional<windows::ChosenFile>& chosen) {
                                  if (chosen)
                                      saveChosen(*chosen);
                              });
}

void Distri_r::saveChosen(const windows::ChosenFile& chosen)
{
    const QString& path = chosen.path;
    if (const std::optional<QString> refusal = refusedPicturePath(path)) {
        showPlainMessage(*refusal);
        return;
    }
    if (const std::optional<pictures::PictureProblem> problem = savePicture(path, chosen.nameFilter)) {
        showPlainMessage(QString::fromStdString(texts::notSavedText(path.toStdString(), *problem)));
        return;
    }
    showPlainMessage(path + QStringLiteral(" was saved."));
}

// The save dialog has already asked whether to replace the file; the answer
// cannot hand over the run's own files, whose text would be lost.
std::optional<QString> Distri_r::refusedPicturePath(const QString& path) const
{
    const std::string target = path.toStdString();
    const auto refusal = [&path](const char* what) {
        return QStringLiteral("The picture cannot be saved as the %1:\n%2\nChoose another name for the picture.")
            .arg(QString::fromUtf8(what), path);
    };
    if (fout && !fout->path().empty() && platform::isSameFile(fout->path(), target))
        return refusal("report file");
    if (!inputPath_.empty() && platform::isSameFile(inputPath_, target))
        return refusal("input data file");
    return std::nullopt;
}

// The format follows the name's extension, else the filter the user chose.
std::optional<pictures::PictureProblem> Distri_r::savePicture(const QString& path, const QString& filter) const
{
    if (!lastPass_)
        return pictures::PictureProblem{pictures::picture::NothingDrawn{}};
    const pictures::PictureFormat format = pictures::pictureFormatFor(path).value_or(
        pictures::filterFormat(filter));
    return pictures::writePicture(path, format, lastSize_, *lastPass_);
}

void Distri_r::buttonClose_Click() { close(); }
