// Qt's messages while a command draws: only the critical ones reach the
// user, as UTF-8 text (the console writer's), not in the ANSI code page.
#include "cli/qt_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/stream_text.h"

namespace {

std::string writtenFor(QtMsgType type, const QString& message)
{
    return testsupport::writtenBy([&](std::FILE* f) { cli::writeQtMessage(f, type, message); });
}

TEST(QtMessages, OnlyCriticalOnesReachTheUserAsUtf8)
{
    // U+753B U+50CF ... : a picture's name in Japanese, and an accent outside code page 932.
    const QString name = QString::fromUtf8("\xE7\x94\xBB\xE5\x83\x8F_\xC3\xA9.png");
    const std::string utf8 = "\xE7\x94\xBB\xE5\x83\x8F_\xC3\xA9.png";
    EXPECT_EQ(writtenFor(QtCriticalMsg, "Cannot open " + name), "Cannot open " + utf8 + "\n");
    EXPECT_EQ(writtenFor(QtFatalMsg, name), utf8 + "\n");
    EXPECT_EQ(writtenFor(QtWarningMsg, name), "");
    EXPECT_EQ(writtenFor(QtInfoMsg, name), "");
    EXPECT_EQ(writtenFor(QtDebugMsg, name), "");
}

}  // namespace
