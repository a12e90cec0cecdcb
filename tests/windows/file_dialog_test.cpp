// The file dialogs' own questions, whether to replace a file and that a file
// to open is not there, are Qt's in words, title and buttons, but are asked
// over the dialog in the event loop that was running, not in one of their own.
#include "windows/file_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

#include "support/scratch_dir.h"
#include "support/scratch_dir_qt.h"
#include "support/when_modal.h"

namespace {

struct Question {
    int loopLevel = -1;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

int loopLevel() { return QThread::currentThread()->loopLevel(); }

// Types `typed` into the next file dialog, accepts it and answers its
// question (kept in `asked`): Yes, or OK and then Cancel in the dialog.
void answerTheDialogsQuestion(const QString& typed, bool yes, Question& asked)
{
    testsupport::whenModal<QFileDialog>([&asked, typed, yes](QFileDialog* dialog) {
        testsupport::whenModal<QMessageBox>([&asked, dialog, yes](QMessageBox* box) {
            asked = {loopLevel(), box->windowTitle(), box->text(), box->icon()};
            box->button(yes ? QMessageBox::Yes : QMessageBox::Ok)->click();
            if (!yes)
                QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        });
        // Accepted as Open or Save would accept it: the Open button is
        // disabled while the typed file is not there, which a file deleted
        // after it was listed does not change in time.
        testsupport::nameBox(dialog)->setText(typed);
        static_cast<QDialog*>(dialog)->accept();  // public there, and virtual
    });
}

TEST(FileDialog, ItsOwnQuestionsAreQtsAskedWithoutALoopOfTheirOwn)
{
    testsupport::ScratchDir dir;
    testsupport::writeBytes(dir.file("there.txt"), "mine\n");
    const struct {
        QFileDialog::AcceptMode mode;
        QString typed;
        bool yes;
        QString chosen;
    } rows[] = {
        {QFileDialog::AcceptOpen, testsupport::qPath(dir, "missing.txt"), false, QString()},
        {QFileDialog::AcceptSave, testsupport::qPath(dir, "there.txt"), true, testsupport::qPath(dir, "there.txt")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        QWidget window;
        window.show();
        // Qt's own dialog, whose question waits in a loop of its own: the words to ask in.
        Question qts;
        {
            QFileDialog reference(&window, "Title");
            windows::prepareFileDialog(reference, row.mode);
            answerTheDialogsQuestion(row.typed, row.yes, qts);
            reference.exec();
        }
        const Question qtsInWords{-1, qts.title, qts.text, qts.icon};
        ASSERT_FALSE(qts.text.isEmpty());

        Question ours;
        answerTheDialogsQuestion(row.typed, row.yes, ours);
        int pressed = -1;
        std::optional<QString> answer;
        QTimer::singleShot(0, [&] {
            pressed = loopLevel();
            windows::askFile(&window, nullptr, row.mode, "Title", QString(),
                             [&answer](const QString& chosen) { answer = chosen; });
        });
        ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 60000));
        EXPECT_EQ(ours.loopLevel, pressed);
        EXPECT_EQ(ours.title, qtsInWords.title);
        EXPECT_EQ(ours.text, qtsInWords.text);
        EXPECT_EQ(ours.icon, qtsInWords.icon);
        EXPECT_EQ(*answer, row.chosen);
    }
    EXPECT_EQ(testsupport::readBytes(dir.file("there.txt")), "mine\n") << "a dialog writes nothing";
}

}  // namespace
