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

}  // namespace windows
