// The posterior graph window: the kernel density curve of the pooled draws
// with its MAP value, mean, quartiles and 95% interval; redraw with another
// bandwidth, save the picture as a bitmap file, close to end the run's wait.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include "platform/number_text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "windows/diagnostics_window.h"
#include "windows/file_dialog.h"
#include "pictures/picture_file.h"
#include "pictures/picture_frame.h"
#include "engine/posterior_density.h"

class QKeyEvent;
class QResizeEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ReportWriter;
}

class Distri_r : public QDialog {
    Q_OBJECT

public:
    explicit Distri_r(QWidget* parent = nullptr);
    ~Distri_r() override;

    QLabel* label1 = nullptr;
    QLineEdit* textBox1 = nullptr;
    QPushButton* buttonDraw = nullptr;
    QPushButton* buttonSave = nullptr;
    QPushButton* buttonClose = nullptr;
    // Opens the diagnostics of the run; shown once they are given.
    QPushButton* buttonDiagnostics = nullptr;
    QLabel* pictureBox1 = nullptr;
    // The bandwidth of the opening pass; the box shows it in the user's notation.
    static constexpr double kDefaultBandwidth = 0.005;
    platform::ReportWriter* fout = nullptr;  // borrowed from the analysis run
    std::int32_t pw = 0;
    std::int32_t ph = 0;
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t xu = 0;
    std::int32_t yu = 0;

    void SetFout(platform::ReportWriter* hfout);
    // The figures and chains the Diagnostics button shows.
    void setDiagnostics(windows::DiagnosticsData data);
    // The run's input data file: Save refuses to write the picture over it,
    // as it refuses the report file.
    void SetInputPath(const std::string& path);
    // Viewing mode: draw these ascending draws instead of the run's pool (a
    // pair of the matrix). Without a report writer nothing is written.
    void setDraws(std::vector<double> ascending);
    // Viewing mode for a posterior known exactly: draw this pass (the
    // density itself) instead of a kernel estimate. Without draws there is
    // no bandwidth: the box and Draw are disabled, and their tooltip says why.
    void setExactPass(engine::DensityPass pass);

    // Once the window has its opened size: repaint, place the picture area
    // right of the buttons, draw with the box's opening text.
    void Distri_r_Load();
    // One drawing pass with the bandwidth in textBox1; a text that is not a
    // positive finite number is refused with a message and changes nothing.
    void DrawDistri_r();
    // Pixel column / row of a normalised position, truncated toward zero.
    std::int32_t pos_x(double x) const;
    std::int32_t pos_y(double y) const;

    void buttonDraw_Click();
    void buttonSave_Click();
    void buttonClose_Click();
    void buttonDiagnostics_Click();

    // Moves and sizes the picture area; every later pass draws at this size.
    void placePictureArea(int left, int top, int width, int height);
    // The bitmap the picture area shows (null before the first pass).
    QImage picture() const;

    // Writes the last pass's picture at its size to `path` (BMP, PNG, SVG or
    // PDF by the name's extension, else by the save dialog's `filter`).
    std::optional<pictures::PictureProblem> savePicture(const QString& path, const QString& filter) const;

    // The first show asks for the maximised state; Distri_r_Load follows
    // when the window system gives the new size (or after kMaximiseWaitMs
    // without one), and at the latest before anything the user does in the
    // window and before it hides.
    void setVisible(bool visible) override;
    // How long a window system that ignores the maximise request may keep
    // the window at its design size before it opens at that size.
    static constexpr int kMaximiseWaitMs = 250;
    // True once Distri_r_Load has run.
    bool opened() const { return opening_ == Opening::done; }

signals:
    // Distri_r_Load has run: the picture area has its place and the
    // opening pass is drawn (or was refused with a message).
    void openingDone();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitializeComponent();
    // Opens the message over the window and returns at once.
    void showPlainMessage(const QString& text);
    // Writes the picture to the file chosen in the Save dialog, or tells why not.
    void saveChosen(const windows::ChosenFile& chosen);
    // Why the picture must not be written to `path` (it is the report or the
    // input data file under any of their names), or nothing.
    std::optional<QString> refusedPicturePath(const QString& path) const;
    // The box's text as a bandwidth, or nothing after telling the user why not.
    std::optional<double> bandwidthFromBox(const QString& text);
    // Why a pass with this bandwidth has no curve to draw, or nothing.
    std::optional<QString> undrawableBandwidthMessage(const QString& text, const engine::DensityPass& pass) const;

    // The numbers of a pass with bandwidth kw over the draws, or nothing after
    // telling the user why there is no curve (no draws, or a bandwidth that
    // draws none).
    std::optional<engine::DensityPass> passToDraw(double kw, const QString& text);
    // The pass's two report lines, flushed so that the report on disk stays
    // current while the window is open.
    void writeReportLines(double kw, const engine::DensityPass& p);
    // The frame of the picture area as it is now sized.
    void placeFrame();

    pictures::PictureFrame frame() const;
    // Installs the picture of pass `p` at the picture area's size.
    void showPass(const engine::DensityPass& p);

    // One drawing pass with this bandwidth text.
    void drawPass(const QString& text);
    // Runs Distri_r_Load if the window waits for its opened size.
    void finishOpening();

    enum class Opening { notShown, waiting, done };
    Opening opening_ = Opening::notShown;
    QSize designSize_;      // before the maximise request
    QString openingText_;   // the box's text when the window was shown
    std::optional<engine::DensityPass> lastPass_;  // what Save writes, in any format
    QSize lastSize_;
    windows::DialogFolder saveFolder_;  // where the next Save dialog opens
    std::unique_ptr<const windows::DiagnosticsData> diagnostics_;
    std::string inputPath_;
    std::vector<double> ownDraws_;
    std::optional<engine::DensityPass> exactPass_;
    // The user's own notation, for the box's first text and the labels (the
    // report may need plainer symbols: platform::userSymbols()).
    platform::RegionalSymbols displaySymbols_;
    QString defaultBandwidthText_;
};
