#include "windows/bitmap_file.h"

#include <QImageWriter>
#include <QSaveFile>

namespace windows {

bool writeBitmap(const QImage& image, const QString& path, QString& reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "BMP");
    if (!writer.write(image)) {
        // A failed file write leaves the writer with only "Unknown error";
        // the file knows the system's reason once the commit is refused.
        if (file.error() != QFileDevice::NoError) {
            file.commit();
            reason = file.errorString();
        } else {
            reason = writer.errorString();
            file.cancelWriting();
        }
        return false;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

}  // namespace windows
