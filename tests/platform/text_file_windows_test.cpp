// What the text files do that only Windows has: file names in any script
// through the wide-character API, files another program holds, and code page
// 932 from the system's own table.
#include "platform/report_writer.h"
#include "platform/text_line_reader.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/text_file_test_support.h"
#include "support/problem_text.h"

namespace {

using platform::ReportWriter;
using platform::TextLineReader;
using text_file_test::TempDir;
using text_file_test::fromUtf8;
using text_file_test::readBytes;
using text_file_test::writeBytes;

TEST(TextFileWindows, NamesOutsideTheAnsiCodePageAreOpened)
{
    // データ plus é and an emoji, which code page 932 lacks: only the wide API finds them.
    TempDir dir;
    const std::string name = dir.file("\u30C7\u30FC\u30BF_\u00E9_\U0001F600.txt");
    ReportWriter w;
    ASSERT_EQ(testsupport::problemText(w.create(name)), "");
    w.writeLine("\u5473");
    ASSERT_EQ(testsupport::problemText(w.close()), "");
    EXPECT_EQ(readBytes(name), "\x96\xA1\r\n");

    TextLineReader reader;
    ASSERT_EQ(testsupport::problemText(reader.open(name)), "");
    EXPECT_EQ(reader.readLine(), std::optional<std::string>("\u5473"));
}

TEST(TextFileWindows, AFileHeldExclusivelyGivesAReason)
{
    TempDir dir;
    const std::string name = dir.file("held.txt");
    writeBytes(name, "a\n");
    HANDLE held = CreateFileW(fromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    TextLineReader reader;
    EXPECT_EQ(testsupport::problemText(reader.open(name)), "Permission denied");
    ReportWriter w;
    EXPECT_EQ(testsupport::problemText(w.create(name)), "Permission denied");
    CloseHandle(held);
    EXPECT_EQ(readBytes(name), "a\n");  // nothing the other program holds was touched
}

TEST(TextFileWindows, PairsTheTableLacksAreInvalidAtTheirLine)
{
    // 85 40 has the shape of a two-byte character but code page 932 leaves it empty.
    TempDir dir;
    writeBytes(dir.file("in.txt"), "ok\r\n\x96\xA1\x85\x40\r\n");
    TextLineReader reader;
    ASSERT_EQ(testsupport::problemText(reader.open(dir.file("in.txt"))), "");
    EXPECT_EQ(reader.readLine(), std::optional<std::string>("ok"));
    EXPECT_FALSE(reader.readLine().has_value());
    ASSERT_TRUE(reader.problem().has_value());
    EXPECT_EQ(reader.problem()->line, 2);
    EXPECT_EQ(testsupport::problemText(reader.problem()),
              "this line holds bytes that are not valid Shift-JIS text, and the file is not valid UTF-8 text either");
}

}  // namespace
