// Qt's own messages while a command draws a picture, as its user sees them.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace cli {

// Qt's debug notes and warnings (a missing XDG_RUNTIME_DIR, say) are not for
// the user of a command and are dropped; a critical or fatal message goes to
// `stream` on a line of its own through the console writer the command's
// other messages use, so that a Windows console shows its characters (a
// file name in Japanese, say) instead of their code-page bytes.
void writeQtMessage(std::FILE* stream, QtMsgType type, const QString& message);

}  // namespace cli
