#include "cli/output_file.h"

#include <QSaveFile>
#include <QString>

namespace cli {

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& reason)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString().toStdString();
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.commit()) {
        reason = file.errorString().toStdString();
        return false;
    }
    return true;
}

}  // namespace cli
