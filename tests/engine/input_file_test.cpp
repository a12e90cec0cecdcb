// Fields, marker lines and the two passes over the input data file, with the
// structural faults each pass reports and the line it names.
#include "engine/input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/problem_text.h"
#include "support/scratch_dir.h"
#include "texts/input_text.h"

namespace {

using namespace std::string_literals;
using engine::InputHeader;
using engine::InputProblem;

class TempFile {
public:
    TempFile() : path_(dir_.file("data.txt")) {}
    const std::string& path() const { return path_; }
    // Binary mode keeps CR LF and zero bytes exactly as the rows spell them. Truncation matters
    // because the tests reuse one file for many rows, and a shorter text must not keep the tail of
    // the one before. The stream closes on return, so the bytes are in the file before a reader
    // opens it.
    void write(const std::string& bytes) const
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    // Must stay declared before path_: members are initialised in declaration order, and the
    // constructor asks dir_ for the path.
    testsupport::ScratchDir dir_;
    std::string path_;
};

// UTF-16LE of ASCII text: each byte followed by a zero byte.
std::string utf16le(const std::string& ascii)
{
    // FF FE is the little-endian byte-order mark. The literal holds no zero byte, so building the
    // string from it loses nothing; the zero bytes are appended one at a time below.
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

struct Case {
    long long line;
    int x;
    int y;
};

// The second pass over a file whose first pass succeeded: every case, or the problem.
std::variant<std::vector<engine::DataLine>, InputProblem> readSecondPass(
    const std::string& path, std::int32_t N, platform::TextEncoding encoding = platform::TextEncoding::ShiftJis)
{
    // The calls must come in this order: open, skip the markers, then read one data line per case.
    // The first problem met ends the helper and is returned in place of the lines.
    engine::SecondPass fin;
    // A failure to open belongs to no line, so the line is left empty and the platform's problem
    // is wrapped in CannotOpen.
    if (auto problem = fin.open(path, encoding))
        return InputProblem{std::nullopt, engine::input::CannotOpen{*problem}};
    // This moves past the three markers and the header and names lines between them, so that the
    // next line read is the first case.
    if (auto problem = fin.skipMarkers())
        return *problem;
    std::vector<engine::DataLine> lines;
    // N comes from the caller and the end marker is not looked for here. If the file now holds
    // fewer cases, one of these N reads meets the marker and reports it.
    for (std::int32_t i = 0; i < N; ++i) {
        auto read = fin.readDataLine();
        if (auto* problem = std::get_if<InputProblem>(&read))
            return *problem;
        lines.push_back(std::get<engine::DataLine>(read));
    }
    fin.close();
    return lines;
}

TEST(SeekStr, CutsAtEverySeparator)
{
    struct Row {
        std::string line;
        int pos;
        std::string field;
    };
    // Fields count from 0, and a position below 0 or past the last field gives an empty string. A
    // run of separators counts as one, so field 2 of "7,,2,,3," is "3", and separators at the
    // start make no empty field. The ideographic space is the three bytes E3 80 80 in UTF-8, so
    // the rows with E3 80 81, E3 81 8C and a cut-off E3 80 show that all three bytes have to
    // match.
    const std::vector<Row> rows = {
        {"7 2 3", 0, "7"},
        {"7 2 3", 2, "3"},
        {"7 2 3", 3, ""},  // beyond the fields
        {"7 2 3", -1, ""},
        {"   7 2 3", 1, "2"},  // leading blanks
        {"7, 2, 3", 1, "2"},
        {"7,,2,,3,", 2, "3"},
        {",7,2,3", 0, "7"},  // leading comma
        {"7/2/3", 2, "3"},
        {"7\t2\t\t3", 2, "3"},
        {"7\u30002\u3000\u30003", 1, "2"},  // ideographic spaces
        {"\u3000 7", 0, "7"},
        {"case \u5473 \u4FA1\u683C", 1, "\u5473"},
        {"case \u5473 \u4FA1\u683C", 2, "\u4FA1\u683C"},
        {"x\u3001y z", 0, "x\u3001y"},  // the ideographic comma is no separator
        {"\u304Cx y", 0, "\u304Cx"},    // E3 81 8C: begins like U+3000, is not one
        {"a\xE3\x80", 0, "a\xE3\x80"},  // a truncated sequence is not a separator
        {"", 0, ""},
        {" \t,/ ", 0, ""},
        {"a;b c", 0, "a;b"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(engine::SeekStr(r.line, r.pos), r.field) << "\"" << r.line << "\" field " << r.pos;
}

TEST(ParseIntegerField, AcceptsOnlySignedDecimalDigitsIn32Bits)
{
    struct Row {
        std::string text;
        std::optional<std::int32_t> value;
    };
    // The whole text must be the number: blanks around it, a second sign or a trailing letter
    // refuse it rather than being skipped. The limits are tested on both sides, 2147483647
    // accepted and 2147483648 refused. The smallest value is written as -2147483647 - 1 because
    // 2147483648 alone does not fit in a 32-bit int.
    const std::vector<Row> rows = {
        {"0", 0},
        {"7", 7},
        {"+5", 5},
        {"-5", -5},
        {"007", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"++1", std::nullopt},
        {"3.5", std::nullopt},
        {"3.", std::nullopt},
        {"1e3", std::nullopt},
        {"1'000", std::nullopt},
        {"0x10", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"\uFF11", std::nullopt},  // fullwidth digit one
        {"2a", std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(engine::parseIntegerField(r.text), r.value) << "\"" << r.text << "\"";
}

TEST(InputReader, SeekSlashConsumesTheFirstMarkerLine)
{
    TempFile file;
    file.write("\n /not a marker\n\t/nor this\ntext / with a slash\n/marker\nafter\n");
    engine::InputReader fin;
    ASSERT_EQ(testsupport::problemText(fin.open(file.path(), platform::TextEncoding::ShiftJis)), "");
    EXPECT_TRUE(fin.SeekSlash());
    // The number is that of the marker line just consumed, counted from 1 with the empty first
    // line included.
    EXPECT_EQ(fin.lineNumber(), 5);
    EXPECT_EQ(fin.readLine(), std::optional<std::string>("after"));
    // SeekSlash returns false when the lines run out, which alone does not tell a normal end from
    // a failed read; readProblem is what separates the two.
    EXPECT_FALSE(fin.SeekSlash());  // no marker ahead
    EXPECT_FALSE(fin.readProblem().has_value()) << "the end of the file is no read error";
}

TEST(FirstPass, ReadsTheLayout)
{
    struct Row {
        const char* name;
        std::string text;
        InputHeader expected;
    };
    // The first field of the names line is a label, so "case taste price" names taste and price,
    // and a missing name is left empty. N counts the lines between the third marker and the next
    // one. A size of -1 passes, as this pass checks only that the sizes are integers. Some
    // literals are split after \x40 because a hex escape takes in every hex digit that follows:
    // the f of "first" or the digit 2 would otherwise become part of it.
    const std::vector<Row> rows = {
        {"the example layout",
         "free text\n/ header follows\n3 4\n/\ncase taste price\n/ data\n1 2 3\n2,1,4\n3\t3\t1\n/\n",
         {3, 4, "taste", "price", 3}},
        {"no case: the line after the third marker is a marker",
         "/\n2 2\n/\nid a b\n/\n/\n1 1 1\n", {2, 2, "a", "b", 0}},
        {"free text and empty lines between the parts, CR LF",
         "title\r\n\r\n/\r\n5 6 extra\r\nnote\r\n\r\n/\r\n# x y\r\n\r\nmore\r\n/\r\n1 1 1\r\n/\r\n",
         {5, 6, "x", "y", 1}},
        {"anything after the end marker",
         "/\n2 3\n/\n- a b\n/\n1 1 2\n/\n/\n\nnot a data line\n/\n", {2, 3, "a", "b", 1}},
        {"a blank before the slash makes a data line; four fields",
         "/\n2 3\n/\n- a b\n/\n /7 2 3\n8 1 1 9 9\n/", {2, 3, "a", "b", 2}},
        {"names line with one name, signed sizes",
         "/\n+3 -1\n/\nonly\x81\x40" "first\n/\n1 1 1\n/\n", {3, -1, "first", "", 1}},
        {"names line empty", "/\n2 2\n/\n\n/\n1 1 1\n/\n", {2, 2, "", "", 1}},
        {"Shift-JIS names and ideographic spaces",
         "\x8E\x96\x97\xE1\r\n/\r\n2\x81\x40" "2\r\n/\r\nID \x96\xA1 \x89\xBF\x8A\x69\r\n/\r\n1\x81\x40" "1\x81\x40" "2\r\n/\r\n",
         {2, 2, "\u5473", "\u4FA1\u683C", 1}},
        {"UTF-8 with a mark",
         "\xEF\xBB\xBF/\n2 2\n/\nID \u5473 \u4FA1\u683C\n/\n1\u30001\u30002\n/\n",
         {2, 2, "\u5473", "\u4FA1\u683C", 1}},
        {"UTF-16LE with a mark", utf16le("/\r\n3 4\r\n/\r\ncase taste price\r\n/\r\n1 2 3\r\n2 1 4\r\n/\r\n"),
         {3, 4, "taste", "price", 2}},
    };
    TempFile file;
    for (const Row& r : rows) {
        file.write(r.text);
        auto result = engine::readFirstPass(file.path());
        // A refused row is recorded with its description and the loop goes on, so one failure does
        // not hide the others; std::get on the wrong alternative would throw instead.
        if (auto* problem = std::get_if<InputProblem>(&result)) {
            ADD_FAILURE() << r.name << ": " << texts::describeInputProblem("f", *problem, platform::userSymbols());
            continue;
        }
        const InputHeader& h = std::get<InputHeader>(result);
        EXPECT_EQ(h.Kx, r.expected.Kx) << r.name;
        EXPECT_EQ(h.Ky, r.expected.Ky) << r.name;
        EXPECT_EQ(h.firstName, r.expected.firstName) << r.name;
        EXPECT_EQ(h.secondName, r.expected.secondName) << r.name;
        EXPECT_EQ(h.N, r.expected.N) << r.name;

        // Each accepted layout must also be readable by the second pass. The encoding found by the
        // first pass is handed on, since the default of Shift-JIS would misread the UTF-8 and
        // UTF-16 rows.
        auto second = readSecondPass(file.path(), h.N, h.encoding);
        ASSERT_TRUE(std::holds_alternative<std::vector<engine::DataLine>>(second)) << r.name;
        EXPECT_EQ(std::get<std::vector<engine::DataLine>>(second).size(), static_cast<std::size_t>(h.N)) << r.name;
    }
}

TEST(SecondPass, ReadsTheCodesOfTheExample)
{
    TempFile file;
    file.write("free text\n/ header follows\n3 4\n/\ncase taste price\n/ data\n1 2 3\n2,1,4\n3\t3\t1\n/\nrest\n");
    // The count 3 is given directly, without a first pass. The text is plain ASCII, so the default
    // encoding reads it correctly.
    auto lines = readSecondPass(file.path(), 3);
    ASSERT_TRUE(std::holds_alternative<std::vector<engine::DataLine>>(lines));
    const auto& d = std::get<std::vector<engine::DataLine>>(lines);
    ASSERT_EQ(d.size(), 3u);
    // The text of a data line keeps its separators as written; only the codes are parsed out of
    // it.
    EXPECT_EQ(d[0].text, "1 2 3");
    EXPECT_EQ(d[1].text, "2,1,4");
    EXPECT_EQ(d[2].text, "3\t3\t1");
    // Field 0 is the case label, and fields 1 and 2 become x and y: "2,1,4" gives x = 1 and y = 4.
    EXPECT_EQ((std::vector<int>{d[0].x, d[0].y, d[1].x, d[1].y, d[2].x, d[2].y}),
              (std::vector<int>{2, 3, 1, 4, 3, 1}));
}

TEST(FirstPass, ReportsEachMalformedFileAtItsLine)
{
    // Lines 1-6 of a sound file; its data block starts on line 7.
    const std::string head = "title\n/\n2 3\n/\nid a b\n/\n";
    struct Row {
        std::string text;
        std::optional<long long> line;  // none: the file as a whole
        std::string problem;
    };
    const std::vector<Row> rows = {
        {"", std::nullopt, "the file ends before the first marker line (a line beginning with \"/\")"},
        {"text\n /indented\n", 2, "the file ends before the first marker line (a line beginning with \"/\")"},
        {"/\n", 1, "the file ends where the header line with the two numbers of categories should follow the first marker line"},
        {"/\n\n/\n", 2, "the header line must hold the two numbers of categories"},
        {"/\n3\n/\n", 2, "the header line must hold the two numbers of categories"},
        {"/\n3 x\n/\n", 2, "the second number of categories on the header line is not a whole number: \"x\""},
        {"/\n3.0 4\n/\n", 2, "the first number of categories on the header line is not a whole number: \"3.0\""},
        {"/\n3 99999999999\n/\n", 2,
         "the second number of categories on the header line is outside the range -2147483648 to 2147483647: \"99999999999\""},
        {"/\n/3 4\n/\n", 2, "the header line must hold the two numbers of categories, but it begins with \"/\" like a marker line"},
        {"/\n3 4\nnote\n", 3, "the file ends before the second marker line (a line beginning with \"/\")"},
        {"/\n3 4\n/\n", 3, "the file ends where the names line should follow the second marker line"},
        {"/\n3 4\n/\n/id a b\n/\n1 1 1\n/\n", 4, "the names line must not begin with \"/\" like a marker line"},
        {"/\n3 4\n/\nid a b\n", 4, "the file ends before the third marker line (a line beginning with \"/\")"},
        {head, 6, "the file ends before the end marker line (a line beginning with \"/\")"},
        {head + "1 1 1\n2 2 2", 8, "the file ends before the end marker line (a line beginning with \"/\")"},
        {head + "1 1 1\n\n2 2 2\n/\n", 8,
         "this line inside the data block is empty; every case needs its line, and the block ends with a line beginning with \"/\""},
        {head + "1 2\n/\n", 7, "this data line has fewer than three fields (a case label and two codes)"},
        {head + "1 1 1\n2, 2,,\n/\n", 8, "this data line has fewer than three fields (a case label and two codes)"},
        {head + "1 1 3.5\n/\n", 7, "field 2 of this data line (the second code) is not a whole number: \"3.5\""},
        {head + "1 one 1\n/\n", 7, "field 1 of this data line (the first code) is not a whole number: \"one\""},
        {head + "1 -2147483649 1\n/\n", 7,
         "field 1 of this data line (the first code) is outside the range -2147483648 to 2147483647: \"-2147483649\""},
        {head + "1 1 " + std::string(60, '9') + "x\n/\n", 7,
         "field 2 of this data line (the second code) is not a whole number: \"" + std::string(40, '9') + "...\""},
        {head + "1 1 1\n2 \x80 1\n/\n", 8, "this line holds bytes that are not valid Shift-JIS text, and the file is not valid UTF-8 text either"},
        {"\x82\xA0\n\xFF\n/\n", 2, "this line holds bytes that are not valid Shift-JIS text, and the file is not valid UTF-8 text either"},
    };
    TempFile file;
    for (const Row& r : rows) {
        file.write(r.text);
        auto result = engine::readFirstPass(file.path());
        // An accepted file stops the whole test here, because the std::get below needs the problem
        // alternative.
        ASSERT_TRUE(std::holds_alternative<InputProblem>(result)) << r.text;
        const InputProblem& p = std::get<InputProblem>(result);
        // Both sides are optional, so a problem of the whole file matches only a row without a
        // line.
        EXPECT_EQ(p.line, r.line) << r.text;
        EXPECT_EQ(texts::inputProblemText(p, platform::userSymbols()), r.problem) << r.text;
    }
}

// A file without a mark is read as UTF-8 when it is valid UTF-8 with
// multi-byte text, else as Shift-JIS; the second pass keeps that decision.
TEST(FirstPass, Utf8WithoutAMarkIsReadAsUtf8AndTheSecondPassKeepsTheEncoding)
{
    // Each name is two characters of three bytes, written as raw bytes so that the file content is
    // explicit. These names are the only multi-byte text in the file, and so what makes it
    // recognisable as UTF-8.
    const std::string utf8Names = "/\n2 2\n/\nid \xE7\x94\x98\xE3\x81\x95 \xE5\x80\xA4\xE6\xAE\xB5\n/\n";
    TempFile file;
    file.write(utf8Names + "1 1 2\n2 2 1\n/\n");
    auto first = engine::readFirstPass(file.path());
    ASSERT_TRUE(std::holds_alternative<InputHeader>(first));
    const InputHeader& h = std::get<InputHeader>(first);
    EXPECT_EQ(h.encoding, platform::TextEncoding::Utf8);
    EXPECT_EQ(h.firstName, "\u7518\u3055");
    EXPECT_EQ(h.secondName, "\u5024\u6BB5");
    auto second = readSecondPass(file.path(), 2, h.encoding);
    ASSERT_TRUE(std::holds_alternative<std::vector<engine::DataLine>>(second));
    EXPECT_EQ(std::get<std::vector<engine::DataLine>>(second).size(), 2u);

    // Changed between the passes into bytes that are not UTF-8 (but valid
    // Shift-JIS): the second pass reads UTF-8 as decided and reports the line.
    file.write(utf8Names + "1 1 2\n\x8a\xc3 2 1\n/\n");
    // h still refers to the result held in first, which is not reassigned, so this pass gets the
    // encoding decided for the earlier content. The changed line is 7: five lines up to the third
    // marker, then the first case.
    second = readSecondPass(file.path(), 2, h.encoding);
    ASSERT_TRUE(std::holds_alternative<InputProblem>(second));
    EXPECT_EQ(std::get<InputProblem>(second).line, 7);
    // The message speaks of UTF-8 alone, which shows that the second pass did not fall back to
    // Shift-JIS.
    EXPECT_EQ(texts::inputProblemText(std::get<InputProblem>(second), platform::userSymbols()), "this line holds bytes that are not valid UTF-8 text");
}

TEST(FirstPass, UnmarkedUtf16IsRefusedWithItsLikelyEncoding)
{
    // No byte-order mark is put in front, unlike in utf16le, so the encoding can be recognised
    // only from where the zero bytes stand.
    const std::string text = "/\r\n2 2\r\n/\r\nid a b\r\n/\r\n1 1 2\r\n2 2 1\r\n/\r\n";
    std::string le, be;
    for (char c : text) {
        // The braces build a string of exactly these two characters. With parentheses the first
        // argument would be taken as a repeat count.
        le += std::string{c, '\0'};
        be += std::string{'\0', c};
    }
    TempFile file;
    // std::pair deduces const char* for both names although the literals differ in length, so the
    // two pairs share one type, as the braced list requires.
    for (const auto& [bytes, name] : {std::pair{le, "little-endian"}, std::pair{be, "big-endian"}}) {
        file.write(bytes);
        auto result = engine::readFirstPass(file.path());
        ASSERT_TRUE(std::holds_alternative<InputProblem>(result)) << name;
        EXPECT_EQ(std::get<InputProblem>(result).line, std::nullopt) << "the whole file, not a line";
        EXPECT_EQ(texts::inputProblemText(std::get<InputProblem>(result), platform::userSymbols()),
                  std::string("the file looks like UTF-16 (") + name
                      + ") text without a byte-order mark; save it as Shift-JIS, as UTF-8, or with a "
                        "byte-order mark");
    }
}

TEST(FirstPass, FileThatCannotBeOpened)
{
    TempFile file;
    // Nothing creates a file of this name in the scratch directory, so the open must fail.
    auto result = engine::readFirstPass(file.path() + ".missing");
    ASSERT_TRUE(std::holds_alternative<InputProblem>(result));
    EXPECT_EQ(std::get<InputProblem>(result).line, std::nullopt);
    // The part after the colon is the usual POSIX wording for a missing file, so this expectation
    // depends on the platform's message.
    EXPECT_EQ(texts::inputProblemText(std::get<InputProblem>(result), platform::userSymbols()), "the file cannot be opened: No such file or directory");
}

TEST(DescribeProblem, NamesFileAndLine)
{
    const platform::RegionalSymbols plain;
    EXPECT_EQ(texts::describeInputProblem("/home/u/\u5473.txt", {12, engine::input::ShortDataLine{}}, plain),
              "/home/u/\u5473.txt, line 12: this data line has fewer than three fields (a case label and two codes)");
    // CannotOpen carries the platform's own reason, here IsFolder, and its wording is placed after
    // the general part of the message.
    EXPECT_EQ(texts::describeInputProblem("C:\\d.txt", {std::nullopt, engine::input::CannotOpen{{platform::file::IsFolder{}}}}, plain),
              "C:\\d.txt: the file cannot be opened: it is a folder, not a file");
}

TEST(SecondPass, NoticesAFileChangedAfterTheFirstPass)
{
    const std::string original = "/\n2 2\n/\nid a b\n/\n1 1 1\n2 2 2\n3 1 2\n/\n";
    struct Row {
        const char* name;
        std::string changed;
        long long line;
        std::string problem;
    };
    const std::vector<Row> rows = {
        {"one case fewer", "/\n2 2\n/\nid a b\n/\n1 1 1\n2 2 2\n/\n", 8,
         "the data block ends after 2 cases, fewer than when the file was first read; it has changed since"},
        {"cut after two cases", "/\n2 2\n/\nid a b\n/\n1 1 1\n2 2 2\n", 7,
         "the file ends before the end marker line (a line beginning with \"/\")"},
        {"a code is no longer a number", "/\n2 2\n/\nid a b\n/\n1 1 1\n2 2 x\n3 1 2\n/\n", 7,
         "field 2 of this data line (the second code) is not a whole number: \"x\""},
        {"an empty line appeared", "/\n2 2\n/\nid a b\n/\n1 1 1\n\n3 1 2\n/\n", 7,
         "this line inside the data block is empty; every case needs its line, and the block ends with a line beginning with \"/\""},
        {"a marker went away", "/\n2 2\n/\nid a b\n1 1 1\n", 5,
         "the file ends before the third marker line (a line beginning with \"/\"); it has changed since it was first read"},
    };
    TempFile file;
    for (const Row& r : rows) {
        file.write(original);
        // The first pass runs again for every row on the restored original, so the encoding handed
        // on below was decided before the change.
        auto first = engine::readFirstPass(file.path());
        ASSERT_TRUE(std::holds_alternative<InputHeader>(first));
        ASSERT_EQ(std::get<InputHeader>(first).N, 3);

        file.write(r.changed);
        // The count is that of the original file, not of the changed one. That is what makes the
        // second pass ask for a third case and notice that it is missing.
        auto second = readSecondPass(file.path(), 3, std::get<InputHeader>(first).encoding);
        ASSERT_TRUE(std::holds_alternative<InputProblem>(second)) << r.name;
        // The problem's line is optional while the row holds a plain number, so a problem without
        // a line fails this comparison too.
        EXPECT_EQ(std::get<InputProblem>(second).line, r.line) << r.name;
        EXPECT_EQ(texts::inputProblemText(std::get<InputProblem>(second), platform::userSymbols()), r.problem) << r.name;
    }
}

TEST(ExampleFiles, BothPassesAgree)
{
    // Sizes and case counts as the example generator sets them.
    struct Row {
        const char* file;
        InputHeader expected;
    };
    const std::vector<Row> rows = {
        {"taste_price_sjis.txt", {5, 5, "\u5473", "\u4FA1\u683C", 500}},
        {"satisfaction_utf8_bom.txt", {4, 3, "\u6E80\u8DB3\u5EA6", "\u518D\u8CFC\u5165\u610F\u5411", 200}},
        {"large_6x6.txt", {6, 6, "quality", "loyalty", 2800}},
    };
    for (const Row& r : rows) {
        // The macro must be defined as the examples directory when this is compiled. Wrapping it
        // in std::string lets + join the parts.
        const std::string path = std::string(POLYCHORIC_EXAMPLES_DIR) + "/" + r.file;
        auto first = engine::readFirstPass(path);
        if (auto* problem = std::get_if<InputProblem>(&first)) {
            ADD_FAILURE() << texts::describeInputProblem(path, *problem, platform::userSymbols());
            continue;
        }
        const InputHeader& h = std::get<InputHeader>(first);
        EXPECT_EQ(h.Kx, r.expected.Kx) << r.file;
        EXPECT_EQ(h.Ky, r.expected.Ky) << r.file;
        EXPECT_EQ(h.firstName, r.expected.firstName) << r.file;
        EXPECT_EQ(h.secondName, r.expected.secondName) << r.file;
        EXPECT_EQ(h.N, r.expected.N) << r.file;

        auto second = readSecondPass(path, h.N, h.encoding);
        ASSERT_TRUE(std::holds_alternative<std::vector<engine::DataLine>>(second)) << r.file;
        // Every category of both variables holds cases, and no code is out of range.
        std::vector<int> seenX(static_cast<std::size_t>(h.Kx) + 1), seenY(static_cast<std::size_t>(h.Ky) + 1);
        for (const engine::DataLine& d : std::get<std::vector<engine::DataLine>>(second)) {
            // This has to be an assertion that stops the test, because the codes index the
            // counters next. With Kx = 5 there are six slots, 0 to 5, and a code of 6 would write
            // past the end.
            ASSERT_TRUE(d.x >= 1 && d.x <= h.Kx && d.y >= 1 && d.y <= h.Ky) << r.file << ": " << d.text;
            ++seenX[static_cast<std::size_t>(d.x)];
            ++seenY[static_cast<std::size_t>(d.y)];
        }
        // Codes start at 1, so slot 0 of the counters stays at zero and the check must begin at 1.
        for (int k = 1; k <= h.Kx; ++k)
            EXPECT_GT(seenX[static_cast<std::size_t>(k)], 0) << r.file << " first variable, code " << k;
        for (int k = 1; k <= h.Ky; ++k)
            EXPECT_GT(seenY[static_cast<std::size_t>(k)], 0) << r.file << " second variable, code " << k;
    }
}

}  // namespace
