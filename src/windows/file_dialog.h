// The file dialogs of the windows: Qt's own rather than the desktop's, so
// that they look and behave alike on every platform and a test can drive
// them. Each question gets a dialog of its own, made where it is asked: a
// fresh dialog opens with an empty name, while a kept one would show the
// name of its last showing (selectFile with an empty name changes nothing).
#pragma once

#include <QFileDialog>

namespace windows {

// Sets `dialog` up to open an existing file or to save one (any name, with
// the replace question Qt asks).
void prepareFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode);

// The folder where a window's next file dialog opens: that of the file last
// chosen in one of its dialogs. A fresh dialog would open in the working
// folder every time and send a user who saves several files back there.
// Nothing chosen yet: the dialog keeps Qt's own start.
class DialogFolder {
public:
    void applyTo(QFileDialog& dialog) const;
    void remember(const QString& chosenFile);

private:
    QString folder_;
};

}  // namespace windows
