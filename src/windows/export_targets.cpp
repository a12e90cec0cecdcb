#include "windows/export_targets.h"

#include <QFileInfo>

namespace windows {

QStringList exportPaths(const QString& prefix)
{
    return {prefix + "-pairs.csv", prefix + "-matrix.csv", prefix + ".json"};
}

QString replaceQuestion(const QStringList& paths)
{
    QStringList there;
    for (const QString& path : paths)
        if (QFileInfo::exists(path))
            there << QFileInfo(path).fileName();
    if (there.isEmpty())
        return QString();
    if (there.size() == 1)
        return there.front() + " already exists.\nDo you want to replace it?";
    const QString last = there.takeLast();
    return there.join(", ") + " and " + last + " already exist.\nDo you want to replace them?";
}

}  // namespace windows
