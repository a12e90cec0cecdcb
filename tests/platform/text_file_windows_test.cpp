// What the text files do that only Windows has: file names in any script
// through the wide-character API, files another program holds, and code page
// 932 from the system's own table.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/text_file_test_support.h"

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
    std::string error;
    ASSERT_TRUE(w.create(name, error)) << error;
    w.writeLine("\u5473");
    ASSERT_TRUE(w.close(error)) << error;
    EXPECT_EQ(readBytes(name), "\x96\xA1\r\n");

    TextLineReader reader;
    ASSERT_TRUE(reader.open(name, error)) << error;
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
    std::string error;
    TextLineReader reader;
    EXPECT_FALSE(reader.open(name, error));
    EXPECT_EQ(error, "Permission denied");
    ReportWriter w;
    error.clear();
    EXPECT_FALSE(w.create(name, error));
    EXPECT_EQ(error, "Permission denied");
    CloseHandle(held);
    EXPECT_EQ(readBytes(name), "a\n");  // nothing the other program holds was touched
}

TEST(TextFileWindows, PairsTheTableLacksAreInvalidAtTheirLine)
{
    // 85 40 has the shape of a two-byte character but code page 932 leaves it empty.
    TempDir dir;
    writeBytes(dir.file("in.txt"), "ok\r\n\x96\xA1\x85\x40\r\n");
    TextLineReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(dir.file("in.txt"), error));
    EXPECT_EQ(reader.readLine(), std::optional<std::string>("ok"));
    EXPECT_FALSE(reader.readLine().has_value());
    EXPECT_EQ(reader.errorLine(), 2);
    EXPECT_NE(reader.error().find("Shift-JIS"), std::string::npos) << reader.error();
}

}  // namespace
