// The file dialogs of the windows: Qt's own rather than the desktop's, so
// that they look and behave alike on every platform and a test can drive
// them. Each question gets a dialog of its own, made by askFile when it is
// asked: a fresh dialog opens with an empty name, while a kept one would
// show the name of its last showing (selectFile with an empty name changes
// nothing).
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

// Asks with a dialog of its own, made by prepareFileDialog with `title`
// (Qt's own for an empty one), then given what the question offers by
// `offer` (name filters, a default suffix); it opens in `folder`, which
// remembers the choice. Nothing on cancel.
std::optional<ChosenFile> askFileAndFilter(QWidget* parent, DialogFolder& folder, QFileDialog::AcceptMode mode,
                                           const QString& title, const std::function<void(QFileDialog&)>& offer);

// The same for a question with one filter text ("Data (*.csv);;All files
// (*)"; Qt's own when empty): the chosen full path, or an empty text on
// cancel.
QString askFile(QWidget* parent, DialogFolder& folder, QFileDialog::AcceptMode mode, const QString& title,
                const QString& filter);

}  // namespace windows
