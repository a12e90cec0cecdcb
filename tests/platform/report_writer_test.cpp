// The code page 932 report writer.
// Expected bytes come from the JIS X 0208 / code page 932 tables, written out
// by hand; the reader reads back what it wrote.
#include "platform/report_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text_file_test_support.h"
#include "platform/text_line_reader.h"
#include "support/problem_text.h"

namespace {

using platform::ReportWriter;
using platform::TextLineReader;
using Lines = std::vector<std::string>;

using text_file_test::TempDir;
using text_file_test::readBytes;
using text_file_test::writeBytes;

TEST(ReportWriter, WritesCodePage932WithCrLf)
{
    TempDir dir;
    const std::string path = dir.file("report.txt");
    writeBytes(path, std::string(500, 'o'));  // an older, longer report is replaced
    ReportWriter w;
    ASSERT_EQ(testsupport::problemText(w.create(path)), "");
    EXPECT_TRUE(w.isOpen());
    w.writeLine("Input Data File = C:\\data\\\u5473.txt");
    w.writeLine("");
    w.writeLine("\u4FA1\u683C \u2460~\uFF71");
    w.writeLine("caf\u00E9 \U0001F600!");  // neither character exists in code page 932
    w.writeLine("\xC3(");                  // not UTF-8 either
    ASSERT_EQ(testsupport::problemText(w.close()), "");
    EXPECT_FALSE(w.isOpen());
    EXPECT_FALSE(w.failed());
    EXPECT_EQ(w.path(), path);
    EXPECT_EQ(readBytes(path), "Input Data File = C:\\data\\\x96\xA1.txt\r\n"
                               "\r\n"
                               "\x89\xBF\x8A\x69 \x87\x40~\xB1\r\n"
                               "caf? ?!\r\n"
                               "?(\r\n");
}

TEST(ReportWriter, CreateFailsWithAReason)
{
    TempDir dir;
    ReportWriter w;
    EXPECT_EQ(testsupport::problemText(w.create(dir.file("no/such/folder.txt"))), "No such file or directory");
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(testsupport::problemText(w.create(dir.text())), "Is a directory");
    // Closing what is not open is a problem too, not a success.
    EXPECT_EQ(testsupport::problemText(w.close()), "the report is not open");
}

TEST(ReportWriter, ReaderReadsBackWhatItWrote)
{
    TempDir dir;
    const Lines lines = {"Variable Names... \u5473, \u4FA1\u683C", "", "Cx[0] = -1.23456", "\u3000\u8868\\"};
    ReportWriter w;
    ASSERT_EQ(testsupport::problemText(w.create(dir.file("r.txt"))), "");
    for (const std::string& line : lines)
        w.writeLine(line);
    ASSERT_EQ(testsupport::problemText(w.close()), "");
    TextLineReader reader;
    ASSERT_EQ(testsupport::problemText(reader.open(dir.file("r.txt"))), "");
    Lines read;
    while (auto line = reader.readLine())
        read.push_back(*line);
    EXPECT_FALSE(reader.problem().has_value());
    EXPECT_EQ(read, lines);
}

}  // namespace
