// Line reading with encodings and line ends.
// Expected bytes come from the JIS X 0208 / code page 932 tables and the
// Unicode encoding forms, written out by hand.
#include "platform/text_line_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "platform/text_file_test_support.h"
#include "support/problem_text.h"

namespace {

using platform::TextLineReader;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

using text_file_test::TempDir;
using text_file_test::readBytes;
using text_file_test::writeBytes;

struct ReadResult {
    Lines lines;
    std::string error;  // the reason reading stopped, or empty at the end of the file
    long long errorLine = 0;
};

ReadResult readAll(const std::string& path)
{
    TextLineReader reader;
    ReadResult result;
    if (const std::optional<platform::FileProblem> problem = reader.open(path)) {
        result.error = "open: " + testsupport::problemText(problem);
        return result;
    }
    while (auto line = reader.readLine()) {
        result.lines.push_back(*line);
        EXPECT_EQ(reader.lineNumber(), static_cast<long long>(result.lines.size()));
    }
    if (const std::optional<platform::FileProblem>& problem = reader.problem()) {
        result.error = testsupport::problemText(problem);
        result.errorLine = problem->line.value_or(0);
    }
    // After the end (or a failure) the reader stays there.
    EXPECT_FALSE(reader.readLine().has_value());
    return result;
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
    const std::optional<platform::FileProblem> folder = reader.open(dir.text());
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->line, std::nullopt);
    EXPECT_TRUE(std::holds_alternative<platform::file::IsFolder>(folder->kind));
    EXPECT_FALSE(reader.isOpen());

    EXPECT_EQ(testsupport::problemText(reader.open(dir.file("missing.txt"))), "No such file or directory");

    // A reader that failed to open can open another file afterwards.
    writeBytes(dir.file("ok.txt"), "a\n");
    ASSERT_EQ(testsupport::problemText(reader.open(dir.file("ok.txt"))), "");
    EXPECT_EQ(reader.readLine(), std::optional<std::string>("a"));
}

}  // namespace
