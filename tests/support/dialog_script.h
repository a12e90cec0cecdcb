// Drives the modal dialogs of an analysis run in order, recording each one.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/my_form.h"
#include "support/when_modal.h"
#include "windows/distri_r.h"

namespace testsupport {

inline QString q(const std::string& s) { return QString::fromStdString(s); }

// How describe() starts the two file dialogs of a run, up to the name box.
inline const QString openPrefix = "open|入力データファイル名？|Text File (*.txt)|";
inline const QString savePrefix = "save|出力ファイル名|TextFile (*.txt)|";

// One line per modal dialog seen: its kind, title, filter and name box, or the
// message text.
inline QString describe(QDialog* dialog)
{
    if (auto* fd = qobject_cast<QFileDialog*>(dialog))
        return QString(fd->acceptMode() == QFileDialog::AcceptOpen ? "open|" : "save|") + fd->windowTitle()
               + "|" + fd->nameFilters().join(";") + "|" + testsupport::nameShown(fd);
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        return box->button(QMessageBox::Yes) ? QString("replace?") : "box|" + box->text();
    return "other|" + dialog->windowTitle();
}

using Act = std::function<void(QDialog*)>;

inline Act accept(const std::string& path)
{
    return [path](QDialog* d) {
        testsupport::acceptFileDialog(qobject_cast<QFileDialog*>(d), QString::fromStdString(path));
    };
}
inline Act typeThenCancel(const std::string& path)
{
    return [path](QDialog* d) {
        testsupport::nameBox(qobject_cast<QFileDialog*>(d))->setText(QString::fromStdString(path));
        d->reject();
    };
}
inline const Act cancel = [](QDialog* d) { d->reject(); };
inline const Act ok = [](QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d))
        testsupport::pressOk(nullptr)(box);
    else
        d->reject();  // not the message expected: the recorded sequence shows it
};
inline const Act yes = [](QDialog* d) { qobject_cast<QMessageBox*>(d)->button(QMessageBox::Yes)->click(); };
// Closes the graph window with its Close button once its first picture is
// drawn (closing it while it opens would leave its modal loop waiting).
inline void closeGraphWhenDrawn(QPointer<Distri_r> graph)
{
    if (!graph)
        return;
    if (graph->picture().isNull()) {
        QTimer::singleShot(20, [graph] { closeGraphWhenDrawn(graph); });
        return;
    }
    QTimer::singleShot(0, [graph] {
        if (graph)
            graph->buttonClose->click();
    });
}
inline const Act closeGraph = [](QDialog* d) { closeGraphWhenDrawn(qobject_cast<Distri_r*>(d)); };

// Handles the modal dialogs of a run in order and records each. A dialog the
// script does not expect is recorded and rejected, so a test fails instead
// of hanging; the poller dies with the script.
class Script {
public:
    explicit Script(std::vector<Act> steps) : steps_(std::move(steps))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    std::vector<QString> seen;

private:
    void poll()
    {
        // A dialog stays handled while it is visible: a file dialog whose
        // nested replace question was just answered is still on screen for a
        // moment and must not be taken for the next step.
        std::erase_if(handled_, [](const QPointer<QDialog>& d) { return !d || !d->isVisible(); });
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!readyForUser(dialog) || std::find(handled_.begin(), handled_.end(), dialog) != handled_.end())
            return;
        handled_.emplace_back(dialog);
        seen.push_back(describe(dialog));
        const bool expected = next_ < steps_.size();
        const Act act = expected ? steps_[next_++] : cancel;
        if (!expected)
            seen.back() = "unexpected " + seen.back();
        // Acted on from a fresh timer: this one must keep polling inside the
        // nested event loop that the act may open.
        QTimer::singleShot(0, dialog, [dialog, act] { act(dialog); });
    }

    std::vector<Act> steps_;
    std::size_t next_ = 0;
    std::vector<QPointer<QDialog>> handled_;
    QTimer timer_;
};

// Presses Go and returns once the run it started has ended: at once when it
// ended within the click (a refusal before the estimation), else when the
// estimation's end has been handled through the event loop.
inline void clickGoAndWait(MyForm& form)
{
    QSignalSpy ended(&form, &MyForm::runEnded);
    QTest::mouseClick(form.buttonGo, Qt::LeftButton);
    if (ended.isEmpty())
        ended.wait(600000);
}

}  // namespace testsupport
