#include "windows/file_dialog.h"

#include <QFileInfo>
#include <QMessageBox>

#include "windows/message_box.h"

namespace windows {

namespace {

// Qt's file dialog asks its own two questions, whether to replace an
// existing file and that a file to open is not there, with static message
// boxes, each waiting in an event loop of its own inside accept(). This one
// asks them with the same titles, texts and buttons, window-modal over the
// dialog, and goes on from the answer as Qt's accept() would.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.isEmpty())
            return QFileDialog::accept();
        const QFileInfo info(files.first());
        if (fileMode() == ExistingFile && !info.exists() && !files.first().startsWith(QLatin1Char('$'))) {
            // Qt reads a name beginning with $ as an environment variable first.
            const QString missing = QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.");
            openMessage(this, QMessageBox::Warning, windowTitle(), missing.arg(info.fileName()));
            return;
        }
        if (acceptMode() != AcceptSave || fileMode() != AnyFile || testOption(DontConfirmOverwrite) || !info.exists()
            || info.isDir())
            return QFileDialog::accept();
        const QString question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName());
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, this);
        box->setDefaultButton(QMessageBox::No);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QMessageBox::finished, this, [this, box] {
            if (box->clickedButton() != box->button(QMessageBox::Yes))
                return;
            // Answered: Qt's accept() takes the file without asking again.
            setOption(DontConfirmOverwrite, true);
            QFileDialog::accept();
        });
        box->open();
    }
};

}  // namespace

void prepareFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
}

void DialogFolder::applyTo(QFileDialog& dialog) const
{
    if (!folder_.isEmpty())
        dialog.setDirectory(folder_);
}

void DialogFolder::remember(const QString& chosenFile)
{
    if (!chosenFile.isEmpty())
        folder_ = QFileInfo(chosenFile).absolutePath();
}

void askFileAndFilter(QWidget* parent, DialogFolder* folder, QFileDialog::AcceptMode mode, const QString& title,
                      const std::function<void(QFileDialog&)>& offer,
                      std::function<void(const std::optional<ChosenFile>&)> answered)
{
    auto* dialog = new FileDialog(parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    prepareFileDialog(*dialog, mode);
    offer(*dialog);
    if (folder)
        folder->applyTo(*dialog);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, folder, answered = std::move(answered)](int result) {
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return answered(std::nullopt);
        const ChosenFile chosen{dialog->selectedFiles().first(), dialog->selectedNameFilter()};
        if (folder)
            folder->remember(chosen.path);
        answered(chosen);
    });
    dialog->open();
}

void askFile(QWidget* parent, DialogFolder* folder, QFileDialog::AcceptMode mode, const QString& title,
             const QString& filter, std::function<void(const QString&)> answered)
{
    const auto offer = [&filter](QFileDialog& dialog) {
        if (!filter.isEmpty())
            dialog.setNameFilter(filter);
    };
    askFileAndFilter(parent, folder, mode, title, offer,
                     [answered = std::move(answered)](const std::optional<ChosenFile>& chosen) {
                         answered(chosen ? chosen->path : QString());
                     });
}

}  // namespace windows
