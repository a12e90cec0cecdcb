// Line reading with encodings and line ends, and the code page 932 report writer.
// Expected bytes come from the JIS X 0208 / code page 932 tables and the
// Unicode encoding forms, written out by hand.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text_file_test_support.h"

namespace {

using platform::ReportWriter;
using platform::TextLineReader;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

using text_file_test::TempDir;
using text_file_test::readBytes;
using text_file_test::writeBytes;

struct ReadResult {
    Lines lines;
    std::string error;
    long long errorLine = 0;
};

ReadResult readAll(const std::string& path)
{
    TextLineReader reader;
    std::string openError;
    ReadResult result;
    if (!reader.open(path, openError)) {
        result.error = "open: " + openError;
        return result;
    }
    while (auto line = reader.readLine()) {
        result.lines.push_back(*line);
        EXPECT_EQ(reader.lineNumber(), static_cast<long long>(result.lines.size()));
    }
    result.error = reader.error();
    result.errorLine = reader.errorLine();
    // After the end (or a failure) the reader stays there.
    EXPECT_FALSE(reader.readLine().has_value());
    return result;
}

std::string linePrefix(long long line)
{
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, line).ptr;
    return "line " + std::string(digits, end) + ": ";
}

ReadResult readBytesAsLines(const std::string& bytes)
{
    TempDir dir;
    writeBytes(dir.file("in.txt"), bytes);
    return readAll(dir.file("in.txt"));
}

TEST(TextLineReader, LineEnds)
{
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"LF", "a\nbc\n", {"a", "bc"}},
        {"CR", "a\rbc\r", {"a", "bc"}},
        {"CR LF", "a\r\nbc\r\n", {"a", "bc"}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"no final end", "a\nlast", {"a", "last"}},
        {"empty file", "", {}},
        {"one empty line", "\n", {""}},
        {"LF CR is two ends", "\n\r", {"", ""}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"empty lines between", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"blanks are kept", "  x \t\n", {"  x \t"}},
    };
    for (const Case& c : cases) {
        ReadResult r = readBytesAsLines(c.bytes);
        EXPECT_EQ(r.lines, c.lines) << c.name;
        EXPECT_EQ(r.error, "") << c.name;
    }
}

TEST(TextLineReader, ByteOrderMarksSelectTheEncoding)
{
    // Lines: "味𠮷" then "ഊA" (U+0D0A, whose UTF-16 units contain the bytes of
    // CR and LF), then an empty line; the encoded line ends are LF, CR LF, CR.
    const Lines expected = {"\u5473\U00020BB7", "\u0D0A" "A", ""};
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"UTF-8", "\xEF\xBB\xBF" "\xE5\x91\xB3\xF0\xA0\xAE\xB7\n" "\xE0\xB4\x8A" "A\r\n\r"s},
        {"UTF-16LE", "\xFF\xFE" "\x73\x54\x42\xD8\xB7\xDF\x0A\x00"
                                 "\x0A\x0D\x41\x00\x0D\x00\x0A\x00\x0D\x00"s},
        {"UTF-16BE", "\xFE\xFF" "\x54\x73\xD8\x42\xDF\xB7\x00\x0A"
                                 "\x0D\x0A\x00\x41\x00\x0D\x00\x0A\x00\x0D"s},
        {"UTF-32LE", "\xFF\xFE\x00\x00" "\x73\x54\x00\x00\xB7\x0B\x02\x00\x0A\x00\x00\x00"
                                 "\x0A\x0D\x00\x00\x41\x00\x00\x00\x0D\x00\x00\x00\x0A\x00\x00\x00"
                                 "\x0D\x00\x00\x00"s},
        {"UTF-32BE", "\x00\x00\xFE\xFF" "\x00\x00\x54\x73\x00\x02\x0B\xB7\x00\x00\x00\x0A"
                                 "\x00\x00\x0D\x0A\x00\x00\x00\x41\x00\x00\x00\x0D\x00\x00\x00\x0A"
                                 "\x00\x00\x00\x0D"s},
    };
    for (const Case& c : cases) {
        ReadResult r = readBytesAsLines(c.bytes);
        EXPECT_EQ(r.lines, expected) << c.name;
        EXPECT_EQ(r.error, "") << c.name;
    }
    // FF FE followed by a character other than U+0000 is UTF-16LE, not UTF-32LE.
    EXPECT_EQ(readBytesAsLines("\xFF\xFE\x41\x00\x00\x00"s).lines, Lines{"A\0"s});
    // A mark alone is an empty file; the mark is never part of the text.
    EXPECT_EQ(readBytesAsLines("\xEF\xBB\xBF").lines, Lines{});
    EXPECT_EQ(readBytesAsLines("\xEF\xBB\xBFx").lines, Lines{"x"});
}

TEST(TextLineReader, ShiftJisIsCodePage932)
{
    // 味 96A1, 価格 89BF 8A69, 表 955C (trail byte 0x5C), ｱ B1 (halfwidth),
    // ① 8740 and ～ 8160 (both code page 932 forms).
    ReadResult r = readBytesAsLines("\x96\xA1,\x89\xBF\x8A\x69\r\n"
                                    "C:\\data\\\x95\x5C.txt ~\r\n"
                                    "\xB1\x87\x40\x81\x60");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.lines, (Lines{"\u5473,\u4FA1\u683C", "C:\\data\\\u8868.txt ~", "\uFF71\u2460\uFF5E"}));
}

TEST(TextLineReader, InvalidBytesStopReadingAtTheirLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        Lines linesBefore;
        long long errorLine;
        const char* encoding;
    };
    const std::vector<Case> cases = {
        {"undefined single byte", "ok\n\x80 1 2\nmore\n", {"ok"}, 2, "Shift-JIS"},
        {"0xA0", "\xA0", {}, 1, "Shift-JIS"},
        {"0xFF in the third line", "a\r\nb\r\nc \xFF\r\nd\r\n", {"a", "b"}, 3, "Shift-JIS"},
        {"lead byte with a bad trail", "a\n\x96\x20x\n", {"a"}, 2, "Shift-JIS"},
        {"file ends inside a character", "a\nb\x96", {"a"}, 2, "Shift-JIS"},
        {"bad UTF-8", "\xEF\xBB\xBF" "a\n\xC3(\n", {"a"}, 2, "UTF-8"},
        {"odd UTF-16 length", "\xFF\xFE\x41\x00\x0A\x00\x42"s, {"A"}, 2, "UTF-16"},
        {"lone UTF-16 surrogate", "\xFE\xFF\x00\x41\x00\x0A\xDC\x00\x00\x0A"s, {"A"}, 2, "UTF-16"},
    };
    for (const Case& c : cases) {
        ReadResult r = readBytesAsLines(c.bytes);
        EXPECT_EQ(r.lines, c.linesBefore) << c.name;
        EXPECT_EQ(r.errorLine, c.errorLine) << c.name;
        EXPECT_NE(r.error.find(linePrefix(c.errorLine)), std::string::npos)
            << c.name << ": " << r.error;
        EXPECT_NE(r.error.find(c.encoding), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST(TextLineReader, SplitsAcrossReadBuffersAreInvisible)
{
    // The reader takes 64 KiB at a time; put a CR LF pair, a two-byte
    // character and a UTF-16 unit across that boundary, and near it.
    constexpr std::size_t chunk = 64 * 1024;
    for (std::size_t pad = chunk - 3; pad <= chunk + 1; ++pad) {
        std::string a(pad, 'a');
        ReadResult crlf = readBytesAsLines(a + "\r\nb\r\n");
        EXPECT_EQ(crlf.lines, (Lines{a, "b"})) << "CR LF after " << pad;

        ReadResult sjis = readBytesAsLines(a + "\x96\xA1\r\nb");
        EXPECT_EQ(sjis.lines, (Lines{a + "\u5473", "b"})) << "Shift-JIS after " << pad;
        EXPECT_EQ(sjis.error, "") << pad;

        std::string utf16 = "\xFF\xFE";
        for (std::size_t i = 0; i < pad / 2; ++i)
            utf16 += std::string("a\0", 2);
        utf16 += std::string("\x0D\x00\x0A\x00\x73\x54", 6);
        ReadResult wide = readBytesAsLines(utf16);
        EXPECT_EQ(wide.lines, (Lines{std::string(pad / 2, 'a'), "\u5473"})) << "UTF-16 after " << pad;
    }
}

TEST(TextLineReader, OverlongLineIsRefusedWithoutReadingItAll)
{
    constexpr std::size_t cap = TextLineReader::kMaxLineBytes;
    // A line of exactly the limit passes; one byte more is refused at its line.
    ReadResult atCap = readBytesAsLines("x\n" + std::string(cap, 'y') + "\nz");
    ASSERT_EQ(atCap.lines.size(), 3u);
    EXPECT_EQ(atCap.lines[1].size(), cap);
    EXPECT_EQ(atCap.lines[2], "z");

    ReadResult over = readBytesAsLines("x\n" + std::string(cap + 1, 'y') + "\nz");
    EXPECT_EQ(over.lines, Lines{"x"});
    EXPECT_EQ(over.errorLine, 2);
    EXPECT_NE(over.error.find("longer than"), std::string::npos) << over.error;

    // Sixty-four megabytes without a line end: refused, not held in memory.
    TempDir dir;
    {
        std::ofstream out(dir.file("big.txt"), std::ios::binary);
        std::string block(1 << 20, 'q');
        for (int i = 0; i < 64; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    ReadResult big = readAll(dir.file("big.txt"));
    EXPECT_TRUE(big.lines.empty());
    EXPECT_EQ(big.errorLine, 1);
}

TEST(TextLineReader, OpenFailuresGiveAReason)
{
    TempDir dir;
    TextLineReader reader;
    std::string error;
    EXPECT_FALSE(reader.open(dir.text(), error));
    EXPECT_EQ(error, "it is a folder, not a file");
    EXPECT_FALSE(reader.isOpen());

    error.clear();
    EXPECT_FALSE(reader.open(dir.file("missing.txt"), error));
    EXPECT_EQ(error, "No such file or directory");

    // A reader that failed to open can open another file afterwards.
    writeBytes(dir.file("ok.txt"), "a\n");
    ASSERT_TRUE(reader.open(dir.file("ok.txt"), error));
    EXPECT_EQ(reader.readLine(), std::optional<std::string>("a"));
}

TEST(ReportWriter, WritesCodePage932WithCrLf)
{
    TempDir dir;
    const std::string path = dir.file("report.txt");
    writeBytes(path, std::string(500, 'o'));  // an older, longer report is replaced
    ReportWriter w;
    std::string error;
    ASSERT_TRUE(w.create(path, error)) << error;
    EXPECT_TRUE(w.isOpen());
    w.writeLine("Input Data File = C:\\data\\\u5473.txt");
    w.writeLine("");
    w.writeLine("\u4FA1\u683C \u2460~\uFF71");
    w.writeLine("caf\u00E9 \U0001F600!");  // neither character exists in code page 932
    w.writeLine("\xC3(");                  // not UTF-8 either
    ASSERT_TRUE(w.close(error)) << error;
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
    std::string error;
    EXPECT_FALSE(w.create(dir.file("no/such/folder.txt"), error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(w.isOpen());
    EXPECT_FALSE(w.create(dir.text(), error));
    EXPECT_EQ(error, "Is a directory");
}

TEST(ReportWriter, ReaderReadsBackWhatItWrote)
{
    TempDir dir;
    const Lines lines = {"Variable Names... \u5473, \u4FA1\u683C", "", "Cx[0] = -1.23456", "\u3000\u8868\\"};
    ReportWriter w;
    std::string error;
    ASSERT_TRUE(w.create(dir.file("r.txt"), error));
    for (const std::string& line : lines)
        w.writeLine(line);
    ASSERT_TRUE(w.close(error));
    EXPECT_EQ(readAll(dir.file("r.txt")).lines, lines);
}

}  // namespace
