// The main window: Go starts the analysis run, Close ends the program.
#pragma once

#include <QDialog>
#include <QString>

#include <string>

#include "app/data_set.h"
#include "app/input_file.h"
#include "platform/text_file.h"

class QCloseEvent;
class QFileDialog;
class QKeyEvent;
class QPushButton;

class MyForm : public QDialog {
    Q_OBJECT

public:
    explicit MyForm(QWidget* parent = nullptr);

    QPushButton* buttonGo = nullptr;
    QPushButton* buttonClose = nullptr;
    QFileDialog* openFileDialog1 = nullptr;
    QFileDialog* saveFileDialog1 = nullptr;
    app::SecondPass fin;

    // The analysis run; everything it writes goes to the report file.
    void buttonGo_Click();
    void buttonClose_Click();

    // A close request while a run is busy is kept for the run's end.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitializeComponent();
    void runAnalysis();
    void continueWithEstimation(const app::DataSet& data, platform::ReportWriter& report,
                                const std::string& inputPath);
    // Closes the report and tells the user how it ended.
    void finishReport(platform::ReportWriter& report, const std::string& lead);
    void tell(const std::string& text);

    bool busy_ = false;
    bool closeRequested_ = false;
};
