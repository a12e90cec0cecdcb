#include "platform/qt_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace platform {

void installJapaneseFontSubstitutions()
{
    const QStringList wanted{QString::fromUtf8("ＭＳ ゴシック"), QStringLiteral("MS UI Gothic")};
    QStringList missing;
    for (const QString& family : wanted)
        if (!QFontDatabase::hasFamily(family))
            missing.append(family);
    if (missing.isEmpty())
        return;
    // Windows without its Japanese fonts: the IPA font the installer put
    // beside the program keeps the windows' Japanese texts readable.
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    const QStringList japaneseGothic{QStringLiteral("IPAGothic"), QStringLiteral("Yu Gothic UI"),
                                     QStringLiteral("Meiryo UI")};
    for (const QString& family : missing)
        QFont::insertSubstitutions(family, japaneseGothic);
}

}  // namespace platform
