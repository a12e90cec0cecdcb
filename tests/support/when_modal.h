// Driving modal dialogs from a test: arm a poller before the click that opens
// the dialog, then wait for the answers. The windows open their dialogs
// window-modal and go on from the dialogs' signals, so the click returns at
// once and what the answer does happens later, in the event loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace testsupport {

// Whether a test can act on the modal dialog now as a user would: shown,
// and a file dialog also the active window with the focus in its name box.
// A dialog is visible before the window system has activated it; a file
// dialog typed into in between has no focus in its name box, so the typed
// path is taken over by the list's selection (a bare name, read later
// against the dialog's folder) and the run saves somewhere else. Buttons
// are clicked alike either way.
inline bool readyForUser(QWidget* dialog)
{
    if (!dialog || !dialog->isVisible())
        return false;
    auto* files = qobject_cast<QFileDialog*>(dialog);
    return !files || (files->isActiveWindow() && files->findChild<QLineEdit*>("fileNameEdit")->hasFocus());
}

// Polls every 10 ms for a modal dialog of type T that is ready for the user
// and hands it to `act`. After `ms` / 10 polls it rejects whatever modal
// dialog is open, so a test fails instead of hanging. The limit counts polls,
// not the clock, on purpose: while the event loop is busy (a run drawing its
// pictures under a sanitizer on a loaded machine) polls come late, and a
// clock would run out before the dialog it waits for has even appeared.
template <class T>
void whenModal(std::function<void(T*)> act, int ms = 5000)
{
    auto* timer = new QTimer(qApp);
    auto elapsed = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, elapsed, ms] {
        *elapsed += 10;
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); readyForUser(w)) {
            timer->stop();
            timer->deleteLater();
            act(w);
            return;
        }
        if (*elapsed > ms) {
            timer->stop();
            timer->deleteLater();
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        }
    });
    timer->start(10);
}

// The name box of a Qt (non-native) file dialog, reached by Qt's own object
// name: a test types into it as a user does. QFileDialog::selectFile has no
// effect on a shown dialog whose name box has the focus, so there is no
// public way to type a name.
inline QLineEdit* nameBox(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit"); }

// The name the dialog offers, through its public selection: with no name it
// selects only the folder it shows.
inline QString nameShown(const QFileDialog* dialog)
{
    const QString first = dialog->selectedFiles().value(0);
    if (first.isEmpty() || QFileInfo(first) == QFileInfo(dialog->directory().absolutePath()))
        return QString();
    return QFileInfo(first).fileName();
}

// Accepts a Qt (non-native) file dialog with an absolute path typed into its name box.
inline void acceptFileDialog(QFileDialog* dialog, const QString& absolutePath)
{
    QLineEdit* edit = nameBox(dialog);
    edit->setText(absolutePath);
    QTest::keyClick(edit, Qt::Key_Return);
}

inline void rejectDialog(QDialog* dialog) { dialog->reject(); }

// Returns once no modal dialog is open: those opened by the last click, and
// those their answers opened, have all been answered (false after `ms`).
// Each opens within the handler of the one before, so none is missed between.
inline bool dialogsAnswered(int ms = 60000)
{
    return QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, ms);
}

// Records the message box text and presses OK.
inline std::function<void(QMessageBox*)> pressOk(QString* textOut)
{
    return [textOut](QMessageBox* box) {
        if (textOut)
            *textOut = box->text();
        box->button(QMessageBox::Ok)->click();
    };
}

}  // namespace testsupport
