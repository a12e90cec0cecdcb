// The scratch folder's paths as Qt's file functions take them (UTF-8 inside).
#pragma once

#include <QString>

#include "support/scratch_dir.h"

namespace testsupport {

inline QString qPath(const ScratchDir& dir, const QString& name)
{
    return QString::fromStdString(dir.file(name.toStdString()));
}

inline QString qPath(const ScratchDir& dir) { return QString::fromStdString(dir.text()); }

}  // namespace testsupport
