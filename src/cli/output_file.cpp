/*
 * Writes through QSaveFile, which fills a temporary file and puts it in the target's place only on
 * commit; returning before that discards it.
 */
#include "cli/output_file.h"

#include <QSaveFile>
#include <QString>

namespace cli {

std::optional<platform::FileProblem> writeWholeFile(const std::string& path, const std::string& bytes)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return platform::FileProblem{0, file.errorString().toStdString()};
    const auto size = static_cast<qint64>(bytes.size());
    // A short write counts as failure, and commit is not tried after one.
    if (file.write(bytes.data(), size) != size || !file.commit())
        return platform::FileProblem{0, file.errorString().toStdString()};
    return std::nullopt;
}

}  // namespace cli
