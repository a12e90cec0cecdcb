/*
 * Derives both directions of the export naming from one list, prefix to paths and chosen name back
 * to prefix, and checks the disk to word the replace question.
 */
#include "windows/export_targets.h"

#include <QFileInfo>

namespace windows {

QStringList exportPaths(const QString& prefix)
{
    return {prefix + "-pairs.csv", prefix + "-matrix.csv", prefix + ".json"};
}

QString exportPrefix(const QString& chosen)
{
    // The length test uses the name without its folder, so "/d/.json" stays whole while
    // "/d/a.json" gives "/d/a".
    const QString fileName = QFileInfo(chosen).fileName();
    for (const QString& ending : exportPaths(QString()))
        // Windows names ignore case; a bare ending names no prefix.
        if (fileName.size() > ending.size() && fileName.endsWith(ending, Qt::CaseInsensitive))
            return chosen.left(chosen.size() - ending.size());
    return chosen;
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
    // Taking the last name off leaves the rest for the commas: "a, b and c".
    const QString last = there.takeLast();
    return there.join(", ") + " and " + last + " already exist.\nDo you want to replace them?";
}

}  // namespace windows
