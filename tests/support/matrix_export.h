// Export of the matrix view from a test: the view's export ends through its
// signal, at once or once a replace question has been answered.
#pragma once

#include <QSignalSpy>
#include <QString>

#include "windows/matrix_window.h"

namespace testsupport {

// Exports `w`'s tables to `prefix` and returns once the export has ended:
// whether the files were written.
inline bool exportAndWait(windows::MatrixWindow& w, const QString& prefix)
{
    QSignalSpy ended(&w, &windows::MatrixWindow::exportEnded);
    w.exportFiles(prefix);
    if (ended.isEmpty() && !ended.wait(60000))
        return false;
    return ended.first().first().toBool();
}

}  // namespace testsupport
