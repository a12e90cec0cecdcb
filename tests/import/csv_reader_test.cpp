// Delimited files as spreadsheets and editors write them: the delimiter
// guess, quoting, encodings, missing answers and malformed rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "import/csv_reader.h"
#include "import/delimiter_guess.h"
#include "support/scratch_dir.h"
#include "texts/import_text.h"

namespace {

using import::RawCell;
using import::RawTable;

// Writes the bytes to a file in a fresh scratch directory and reads them back from there, so the
// whole path from disk to table is exercised. A refusal is recorded as a failure without leaving
// the function, because GoogleTest's ASSERT macros need a function that returns void. The caller
// then gets an empty table, so check the names or the row count with ASSERT before indexing
// columns or cells.
RawTable readOk(const std::string& bytes, const std::string& name = "data.csv")
{
    testsupport::ScratchDir dir;
    const std::string path = dir.file(name);
    testsupport::writeBytes(path, bytes);
    auto read = import::readDelimitedFile(path);
    if (auto* p = std::get_if<import::ImportProblem>(&read))
        ADD_FAILURE() << texts::importProblemText(*p);
    return std::holds_alternative<RawTable>(read) ? std::get<RawTable>(read) : RawTable{};
}

// The reverse of readOk: the file is meant to be refused, and the result is the sentence without
// its leading path. The scratch path is only known at run time, so cutting it off lets the tests
// compare with fixed text.
std::string problemOf(const std::string& bytes)
{
    testsupport::ScratchDir dir;
    const std::string path = dir.file("bad.csv");
    testsupport::writeBytes(path, bytes);
    auto read = import::readDelimitedFile(path);
    // No expected sentence equals this marker, so a file that was wrongly read shows up in the
    // failed comparison.
    if (!std::holds_alternative<import::ImportProblem>(read))
        return "(accepted)";
    const std::string& m = texts::importProblemText(std::get<import::ImportProblem>(read));
    EXPECT_EQ(m.rfind(path + ": ", 0), 0u) << "the message must start with the file: " << m;
    return m.substr(path.size() + 2);
}

// Writes each code unit low byte first: U+5473 becomes 73 54. No byte order mark is added; a
// caller that wants one starts the text with U+FEFF, which comes out as FF FE.
std::string utf16le(const std::u16string& text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

std::vector<std::string> names(const RawTable& t)
{
    std::vector<std::string> n;
    for (const auto& c : t.columns)
        n.push_back(c.name);
    return n;
}

TEST(DelimiterGuess, TakesTheCandidateThatSplitsEveryLineAlike)
{
    // In the decimal comma case a comma gives 1 field in the header and 2 below it, while a
    // semicolon gives 3 in both lines, so the semicolon wins. Where comma and tab are both steady,
    // the comma gives 3 fields and the tab 2.
    struct Case {
        const char* text;
        char expected;
    } cases[] = {
        {"a,b,c\n1,2,3\n", ','},
        {"a\tb\n1\t2\n", '\t'},
        {"a;b;c\n1,5;2;3\n", ';'},              // decimal commas do not split every line alike
        {"\"x,y\";b\n1;2\n", ';'},               // a comma inside quotes is not counted
        {"a|b\n1|2\n", '|'},
        {"a,b\tc,d\n1,2\t3,4\n", ','},           // both steady: more fields win
        {"\"l1\nl2\",b\n1,2\n", ','},            // a quoted line end continues the line
    };
    for (const Case& c : cases)
        EXPECT_EQ(import::guessDelimiter(c.text), c.expected) << c.text;
    // A text that no candidate splits yields no guess instead of a default delimiter; empty text
    // is treated the same way.
    EXPECT_FALSE(import::guessDelimiter("only one column\n1\n2\n").has_value());
    EXPECT_FALSE(import::guessDelimiter("").has_value());
}

TEST(DelimitedFile, ReadsHeaderQuotedFieldsAndMissingAnswers)
{
    const RawTable t = readOk("id,\"q1, taste\",q2\r\n"
                              "1,3,\"2\"\r\n"
                              "2,NA,.\r\n"
                              "3, 4 ,\r\n"
                              "4,\"multi\nline\",5\r\n");
    ASSERT_EQ(names(t), (std::vector<std::string>{"id", "q1, taste", "q2"}));
    ASSERT_EQ(t.rows, 4);
    EXPECT_EQ(t.rowLines, (std::vector<std::int64_t>{2, 3, 4, 5}));
    const auto& q1 = t.columns[1].cells;
    EXPECT_EQ(q1[0].kind, RawCell::Kind::number);
    EXPECT_EQ(q1[0].number, 3.0);
    EXPECT_EQ(q1[1].kind, RawCell::Kind::missing);
    EXPECT_EQ(q1[2].kind, RawCell::Kind::number);  // blanks around a number are not part of it
    EXPECT_EQ(q1[2].number, 4.0);
    EXPECT_EQ(q1[3].kind, RawCell::Kind::text);
    EXPECT_EQ(q1[3].text, "multi\nline");
    const auto& q2 = t.columns[2].cells;
    EXPECT_EQ(q2[0].kind, RawCell::Kind::number);  // a quoted number is still a number
    // The three spellings of a missing answer in this file are NA, a lone point and an empty
    // field.
    EXPECT_EQ(q2[1].kind, RawCell::Kind::missing);
    EXPECT_EQ(q2[2].kind, RawCell::Kind::missing);
}

TEST(DelimitedFile, TabSeparatedKeepsEmptyFieldsInTheirColumns)
{
    // The second case begins and ends with a tab. Trimming the line as white space would move its
    // 2 into the first column.
    const RawTable t = readOk("a\tb\tc\n1\t\t3\n\t2\t\n\n", "data.tsv");
    ASSERT_EQ(t.rows, 2);  // the blank last line is no case
    EXPECT_EQ(t.columns[0].cells[1].kind, RawCell::Kind::missing);
    EXPECT_EQ(t.columns[1].cells[0].kind, RawCell::Kind::missing);
    EXPECT_EQ(t.columns[1].cells[1].number, 2.0);
    EXPECT_EQ(t.columns[2].cells[0].number, 3.0);
}

TEST(DelimitedFile, ReadsNamesInEveryEncodingAnEditorSaves)
{
    const std::string taste = "\xE5\x91\xB3", price = "\xE4\xBE\xA1\xE6\xA0\xBC";  // 味, 価格 in UTF-8
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + taste + "," + price + "\n1,2\n"},
        {"UTF-8 without a mark", taste + "," + price + "\n1,2\n"},
        {"Shift-JIS", "\x96\xA1,\x89\xBF\x8A\x69\r\n1,2\r\n"},
        {"UTF-16 with a mark", utf16le(u"\uFEFF\u5473,\u4FA1\u683C\n1,2\n")},
    };
    // Whatever the encoding on disk, names come out as UTF-8. The exact comparison also shows that
    // a byte order mark does not become part of the first name.
    for (const Case& c : cases) {
        const RawTable t = readOk(c.bytes);
        EXPECT_EQ(names(t), (std::vector<std::string>{taste, price})) << c.what;
        EXPECT_EQ(t.rows, 1) << c.what;
    }
}

// Excel's "sep=" first line declares the delimiter; the header is the next line.
TEST(DelimitedFile, HonoursExcelsDelimiterLine)
{
    auto read = import::readDelimitedFile(POLYCHORIC_SOURCE_DIR "/tests/import/fixtures/excel_sep_semicolon.csv");
    // The streamed std::get is evaluated only when the assertion fails. On success it would throw,
    // as the variant then holds a table.
    ASSERT_TRUE(std::holds_alternative<RawTable>(read)) << texts::importProblemText(std::get<import::ImportProblem>(read));
    const RawTable& t = std::get<RawTable>(read);
    EXPECT_EQ(names(t), (std::vector<std::string>{"Q1", "Q2", "note"}));
    EXPECT_EQ(t.rowLines, (std::vector<std::int64_t>{3, 4, 5}));
    EXPECT_EQ(t.columns[2].cells[0].text, "a; b");
    EXPECT_EQ(t.columns[1].cells[2].kind, RawCell::Kind::missing);

    // In the first case comma and semicolon both split every line into 2 fields, so only the
    // declaration settles it. The others cover capitals, a byte order mark before the declaration,
    // and a space as delimiter.
    struct Case {
        std::string bytes;
        std::vector<std::string> expected;
    } cases[] = {
        {"\"sep=,\"\na;b,c\n1;2,3\n", {"a;b", "c"}},     // quoted, as some programs write it
        {"SEP=|\r\na|b\n1|2\n", {"a", "b"}},
        {"\xEF\xBB\xBFsep=\t\na b\tc\n1\t2\n", {"a b", "c"}},
        {"sep= \na b\n1 2\n", {"a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(readOk(c.bytes)), c.expected) << c.bytes;
}

const std::string kFixtures = POLYCHORIC_SOURCE_DIR "/tests/import/fixtures/";

// Same contract as readOk, for stored files and with a choice of encoding: a refusal is a recorded
// failure plus an empty table.
RawTable readFixture(const std::string& name, import::TextChoice choice = import::TextChoice::guess)
{
    auto read = import::readDelimitedFile(kFixtures + name, choice);
    if (auto* p = std::get_if<import::ImportProblem>(&read))
        ADD_FAILURE() << texts::importProblemText(*p);
    return std::holds_alternative<RawTable>(read) ? std::get<RawTable>(read) : RawTable{};
}

// Western Windows Excel saves "CSV" in code page 1252; a Japanese file's
// half-width katakana are the same bytes, so a guess needs the rule and the
// user a choice.
TEST(DelimitedFile, ReadsWindows1252AndTheEncodingChosen)
{
    const RawTable western = readFixture("excel_western_1252.csv");
    EXPECT_EQ(names(western), (std::vector<std::string>{"Geschmack", "Gr\u00F6\u00DFe", "Preis (\u20AC)", "Bemerkung"}));
    ASSERT_EQ(western.rows, 30);
    EXPECT_EQ(western.columns[3].cells[1].text, "zu s\u00FC\u00DF");
    // Code page 1252 keeps these quotation marks, like the euro sign above, in 0x80 to 0x9F, where
    // ISO 8859-1 has control codes. Decoding as the latter would fail here.
    EXPECT_EQ(western.columns[3].cells[2].text, "M\u00FCller: \u201Eprima\u201C");

    const std::vector<std::string> katakana = {"\uFF83\uFF9E\uFF70\uFF80", "\uFF71\uFF9D\uFF79\uFF70\uFF84" "1",
                                               "\uFF71\uFF9D\uFF79\uFF70\uFF84" "2"};
    EXPECT_EQ(names(readFixture("katakana_sjis.csv")), katakana);
    EXPECT_EQ(names(readFixture("katakana_sjis.csv", import::TextChoice::shiftJis)), katakana);
    // The same bytes as code page 1252, when the user says so.
    EXPECT_EQ(names(readFixture("katakana_sjis.csv", import::TextChoice::windows1252)).front(),
              "\u00C3\u00DE\u00B0\u00C0");

    // Katakana right after a Latin letter (T-shirt) looks Western to the
    // guess; choosing Shift-JIS reads it.
    const std::string tShirt = "T\xBC\xAC\xC2,q\n1,2\n";
    // Pins the guess as it stands: a change to the rule that reads this file as Japanese must
    // update this expectation.
    EXPECT_EQ(names(readOk(tShirt)).front(), "T\u00BC\u00AC\u00C2");
    testsupport::ScratchDir dir;
    testsupport::writeBytes(dir.file("t.csv"), tShirt);
    auto chosen = import::readDelimitedFile(dir.file("t.csv"), import::TextChoice::shiftJis);
    ASSERT_TRUE(std::holds_alternative<RawTable>(chosen));
    EXPECT_EQ(names(std::get<RawTable>(chosen)).front(), "T\uFF7C\uFF6C\uFF82");
    // A mark decides whatever the choice.
    testsupport::writeBytes(dir.file("m.csv"), "\xEF\xBB\xBF" "caf\xC3\xA9,q\n1,2\n");
    // Read as code page 1252, C3 A9 would give two characters; a single U+00E9 proves that the
    // mark overrode the choice.
    chosen = import::readDelimitedFile(dir.file("m.csv"), import::TextChoice::windows1252);
    ASSERT_TRUE(std::holds_alternative<RawTable>(chosen));
    EXPECT_EQ(names(std::get<RawTable>(chosen)).front(), "caf\u00E9");
    // UTF-8 chosen for bytes that are not UTF-8: the line that is not.
    testsupport::writeBytes(dir.file("w.csv"), "a,b\n1,2\ncaf\xE9,3\n");
    // E9 opens a three-byte sequence in UTF-8, but a comma follows it. The explicit choice is not
    // replaced by a guess: the file is refused.
    chosen = import::readDelimitedFile(dir.file("w.csv"), import::TextChoice::utf8);
    ASSERT_TRUE(std::holds_alternative<import::ImportProblem>(chosen));
    EXPECT_EQ(texts::importProblemText(std::get<import::ImportProblem>(chosen)),
              dir.file("w.csv") + ": line 3 cannot be read as UTF-8: this line holds bytes that are not valid UTF-8 text");
}

TEST(DelimitedFile, EncodingNamesAUserTypes)
{
    using import::TextChoice;
    // Letter case and the separator may vary, but an unknown name gives no value. In particular,
    // latin-1 is not taken as another name for code page 1252.
    const std::pair<const char*, std::optional<TextChoice>> cases[] = {
        {"utf-8", TextChoice::utf8},          {"UTF8", TextChoice::utf8},
        {"shift-jis", TextChoice::shiftJis},  {"Shift_JIS", TextChoice::shiftJis},
        {"cp932", TextChoice::shiftJis},      {"windows-1252", TextChoice::windows1252},
        {"CP1252", TextChoice::windows1252},  {"latin-1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(import::textChoiceNamed(name), expected) << name;
}

// A comment of a few MiB is one field; the limit is far beyond it.
TEST(DelimitedFile, ReadsFieldsOfManyMebibytes)
{
    const std::string comment(3 * 1024 * 1024, 'x');
    const RawTable t = readOk("q1,q2,comment\n1,2,\"" + comment + "\"\n2,1,short\n");
    ASSERT_EQ(t.rows, 2);
    // Comparing sizes keeps a failure from printing megabytes of text.
    EXPECT_EQ(t.columns[2].cells[0].text.size(), comment.size());
    // One byte over the limit is enough for a refusal, and the field here is unquoted, so the
    // limit is not tied to quoting.
    EXPECT_EQ(problemOf("q,c\n1,2\n2," + std::string(import::kMaxFieldBytes + 1, 'y') + "\n"),
              "line 3: a field is longer than 64 MiB; this is no answer of a questionnaire.");
}

TEST(DelimitedFile, RefusesMalformedFilesNamingTheLine)
{
    // An unclosed quote is reported at the line where it opens, not at the end of the file. Line
    // numbers include a sep= line, and a declared delimiter missing from the header is refused
    // even though a comma would split that file.
    struct Case {
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"a,b\n1,2\n1,2,3\n", "line 3 has 3 fields separated by comma, but the header row has 2."},
        {"a,b\n1,\"2\n3,4\n", "line 2: a quoted field is not closed before the end of the file."},
        {"q,q\n1,2\n", "columns 1 and 2 of the header row are both named \"q\"; item names must differ."},
        {"single\n1\n", "the first line has no tab, comma, semicolon or '|' between item names; "
                        "a data table needs a header row with at least two items."},
        {"", "the file is empty; a data table needs a header row with at least two items."},
        {"\xEF\xBB\xBF\r\n\n", "the file is empty; a data table needs a header row with at least two items."},
        {"sep=;\nq1;q2\n1;2;3\n", "line 3 has 3 fields separated by semicolon, but the header row has 2."},
        {"sep=;\nq1,q2\n1,2\n", "line 2 has no semicolon between item names, although line 1 declares it "
                                "(sep=;); a data table needs a header row with at least two items."},
        {"sep=;\r\n", "there is no header row after Excel's line \"sep=;\"; a data table needs a header row "
                        "with at least two items."},
        {"sep=\nq1,q2\n", "line 1: \"sep=\" declares no delimiter; Excel's declaration is sep= followed by the "
                          "one character between fields, such as sep=;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(problemOf(c.bytes), c.expected) << c.bytes;
    // A quote inside a field that began without one is refused as well; only the line number is
    // checked, not the wording.
    EXPECT_NE(problemOf("a,b\n1,x\"y\"\n").find("line 2: "), std::string::npos);
}

}  // namespace
