// The diagnostics of one analysis beside its graph window: the figures in a
// table, the warnings in words and the trace plot of the main chains, which
// saves in the density picture's formats (BMP, PNG, SVG, PDF); under the
// trace, when given, the chains' figures beside the exact posterior's.
#pragma once

#include <QDialog>
#include <QImage>

#include <vector>

#include "diagnostics/diagnostics.h"
#include "engine/exact_comparison.h"
#include "windows/file_dialog.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace windows {

// What the window shows: the figures and the chains they were computed from.
struct DiagnosticsData {
    diagnostics::Diagnostics figures;
    std::vector<std::vector<double>> chains;  // each main chain's states after its start, in order
    // The chains' figures against the exact posterior of the same data set
    // (engine::compareWithExact); none: the section is not shown.
    std::vector<engine::FigureComparison> exact = {};
};

class DiagnosticsWindow : public QDialog {
    Q_OBJECT

public:
    explicit DiagnosticsWindow(const DiagnosticsData& data, QWidget* parent = nullptr);

    QTableWidget* figures = nullptr;
    QLabel* warnings = nullptr;
    QLabel* trace = nullptr;
    // Null when the data holds no comparison with the exact posterior.
    QTableWidget* comparison = nullptr;
    QLabel* comparisonVerdict = nullptr;
    QPushButton* buttonSave = nullptr;
    QPushButton* buttonClose = nullptr;

    // The trace plot as shown (redrawn at the picture area's size).
    QImage picture() const { return picture_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addComparison(const std::vector<engine::FigureComparison>& rows, QVBoxLayout* into);
    void drawTrace();
    void save();
    void saveAs(const windows::ChosenFile& chosen);

    const std::vector<std::vector<double>> chains_;
    QImage picture_;
};

}  // namespace windows
