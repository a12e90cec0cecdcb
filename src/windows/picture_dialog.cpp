#include "windows/picture_dialog.h"

#include "pictures/picture_file.h"

#include <QFileDialog>
#include <QStringList>

namespace distri {

void offerPictureFormats(QFileDialog& dialog)
{
    QStringList filters;
    for (const PictureFormatName& f : pictureFormats())
        filters << QString::fromLatin1(f.filter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    dialog.setDefaultSuffix(QString::fromLatin1(pictureFormats().front().suffix));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(QString::fromLatin1(pictureFormatSuffix(filterFormat(filter))));
    });
}

}  // namespace distri
