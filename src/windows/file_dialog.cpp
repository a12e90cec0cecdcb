/*
 * Asks each question with a fresh modal dialog: askFile wraps its filter text in a callback for
 * askFileAndFilter, which does the setup, runs the dialog and updates the caller's DialogFolder
 * only when a file was accepted.
 */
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

std::optional<ChosenFile> askFileAndFilter(QWidget* parent, DialogFolder& folder, QFileDialog::AcceptMode mode,
                                           const QString& title, const std::function<void(QFileDialog&)>& offer)
{
    QFileDialog dialog(parent, title);
    prepareFileDialog(dialog, mode);
    // Runs after the common setup, so it can override those settings, and before the folder is
    // applied, so a remembered folder wins over a directory set here.
    offer(dialog);
    folder.applyTo(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    ChosenFile chosen{dialog.selectedFiles().first(), dialog.selectedNameFilter()};
    folder.remember(chosen.path);
    return chosen;
}

QString askFile(QWidget* parent, DialogFolder& folder, QFileDialog::AcceptMode mode, const QString& title,
                const QString& filter)
{
    // Capturing by reference is enough because the callback is called only during the
    // askFileAndFilter call below.
    const auto offer = [&filter](QFileDialog& dialog) {
        if (!filter.isEmpty())
            dialog.setNameFilter(filter);
    };
    const std::optional<ChosenFile> chosen = askFileAndFilter(parent, folder, mode, title, offer);
    return chosen ? chosen->path : QString();
}

}  // namespace windows
