// The files Export tables writes under the prefix the user typed, and the
// question asked before any of them is replaced. The prefix itself names no
// file: a file of that name is never touched, so it is never asked about.
#pragma once

#include <QString>
#include <QStringList>

namespace windows {

// PREFIX-pairs.csv, PREFIX-matrix.csv and PREFIX.json, in the order written.
QStringList exportPaths(const QString& prefix);

// The prefix meant by a name chosen in the export dialog: a user who picks
// one of an earlier export's files ("a-pairs.csv") means its prefix ("a"),
// not files called "a-pairs.csv-pairs.csv" beside it. Any other name is the
// prefix itself.
QString exportPrefix(const QString& chosen);

// "a-pairs.csv and a.json already exist.⏎Do you want to replace them?" for
// those of `paths` that exist, in the words Qt's own dialog uses for one
// file; empty when none exists.
QString replaceQuestion(const QStringList& paths);

}  // namespace windows
