#include "windows/file_dialog.h"

#include <QFileInfo>

namespace windows {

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
    auto* dialog = new QFileDialog(parent, title);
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
