/*
 * Offers the picture formats as a dialog's name filters and ties its default suffix to them by a
 * signal.
 */
#include "windows/picture_dialog.h"

#include "pictures/picture_file.h"

#include <QFileDialog>
#include <QStringList>

namespace windows {

void offerPictureFormats(QFileDialog& dialog)
{
    QStringList filters;
    for (const pictures::PictureFormatName& f : pictures::pictureFormats())
        filters << QString::fromLatin1(f.filter);
    dialog.setNameFilters(filters);
    // Needs at least one format, as first() and front() require a non-empty list.
    dialog.selectNameFilter(filters.first());
    // The handler below is not connected yet, so the first suffix is set here.
    dialog.setDefaultSuffix(QString::fromLatin1(pictures::pictureFormats().front().suffix));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(QString::fromLatin1(pictures::pictureFormatSuffix(pictures::filterFormat(filter))));
    });
}

}  // namespace windows
