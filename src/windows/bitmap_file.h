// Saving a picture as a Windows bitmap file without ever leaving a truncated
// file under the chosen name.
#pragma once

#include <QImage>
#include <QString>

namespace windows {

// Writes through a temporary file that replaces the target only when
// complete; on failure `reason` holds the system's words for it.
bool writeBitmap(const QImage& image, const QString& path, QString& reason);

}  // namespace windows
