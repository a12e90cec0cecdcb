/*
 * Registers the fallback families with QFont, which tries them in list order when a requested
 * family is not installed.
 */
#include "platform/qt_fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

void installJapaneseFontSubstitutions()
{
    const QStringList japaneseGothic{QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic")};
    QFont::insertSubstitutions(QString::fromUtf8("ＭＳ ゴシック"), japaneseGothic);
    QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), japaneseGothic);
}

}  // namespace platform
