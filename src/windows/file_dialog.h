// The file dialogs of the windows: Qt's own rather than the desktop's, so
// that they look and behave alike on every platform and a test can drive
// them. Each question gets a dialog of its own, made by askFile when it is
// asked: a fresh dialog opens with an empty name, while a kept one would
// show the name of its last showing (selectFile with an empty name changes
// nothing). The dialog is window-modal over its parent and answers through
// its finished signal: the window that asks does not wait in a loop of its
// own, and goes on where the answer's function takes it.
#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>
#include <optional>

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

// A file chosen in a dialog, with the name filter selected when it was
// chosen: a picture without an extension takes its format from the filter.
struct ChosenFile {
    QString path;
    QString nameFilter;
};

// Opens a dialog of its own, made by prepareFileDialog with `title` (Qt's
// own for an empty one), then given what the question offers by `offer`
// (name filters, a default suffix), and returns at once. It opens in
// `folder`, which remembers the choice (null: where Qt starts, remembering
// nothing); `folder` and `parent` must outlive the dialog, which goes with
// its parent. Once the dialog has closed, `answered` gets the file, or
// nothing on cancel.
void askFileAndFilter(QWidget* parent, DialogFolder* folder, QFileDialog::AcceptMode mode, const QString& title,
                      const std::function<void(QFileDialog&)>& offer,
                      std::function<void(const std::optional<ChosenFile>&)> answered);

// The same for a question with one filter text ("Data (*.csv);;All files
// (*)"; Qt's own when empty): `answered` gets the chosen full path, or an
// empty text on cancel.
void askFile(QWidget* parent, DialogFolder* folder, QFileDialog::AcceptMode mode, const QString& title,
             const QString& filter, std::function<void(const QString&)> answered);

}  // namespace windows
