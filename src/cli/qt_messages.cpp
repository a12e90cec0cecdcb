/*
 * Drops Qt messages below critical and writes the others to the stream as UTF-8 lines, flushed at
 * once.
 */
#include "cli/qt_messages.h"

#include "platform/console.h"

namespace cli {

void writeQtMessage(std::FILE* stream, QtMsgType type, const QString& message)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    platform::writeText(stream, message.toStdString() + "\n");
    std::fflush(stream);
}

}  // namespace cli
