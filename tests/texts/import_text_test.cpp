// Every kind of data-file problem as the user reads it: the file first, then
// the place and what is wrong there, with the values the problem carries.
// The readers' own tests show which file gives which kind.
#include "texts/import_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

namespace p = import::problem;

// Builds import problems by hand and compares the complete sentence texts::importProblemText gives
// for each. Problems of opening and decoding wrap a platform::FileProblem, whose own sentence
// becomes the tail of the import's. The others carry their place and values themselves, such as
// lines, columns, names and counts, and the text turns these into what a user would count and
// read.
TEST(ImportText, EachKindNamesTheFilePlaceAndProblem)
{
    // Has no line, so the sentence speaks of the file as a whole.
    const platform::FileProblem denied{platform::file::SystemError{EACCES}};
    const platform::FileProblem badByte{platform::file::InvalidBytes{platform::TextEncoding::Utf8}, 7};
    // The same LineNotDecodable kind holds this problem too; as it has no line, the text says "the
    // file cannot be read" instead.
    const platform::FileProblem noDecoder{platform::file::NoDecoder{platform::TextEncoding::ShiftJis}};
    const struct {
        import::ImportProblem::Kind kind;
        const char* sentence;
    } rows[] = {
        {p::FileTooLarge{std::uintmax_t{2048} * 1024 * 1024},
         "d.csv: the file is larger than 2048 MB; this is not a questionnaire's data table."},
        {p::CannotOpen{denied}, "d.csv: the file cannot be opened: Permission denied"},
        {p::LineNotDecodable{"UTF-8", badByte, true},
         "d.csv: line 7 cannot be read as UTF-8: this line holds bytes that are not valid UTF-8 text; if you know "
         "the file's encoding, choose it (UTF-8, Shift-JIS or Windows-1252)"},
        {p::LineNotDecodable{"UTF-8", badByte, false},
         "d.csv: line 7 cannot be read as UTF-8: this line holds bytes that are not valid UTF-8 text"},
        // Without a line: about the file as a whole.
        {p::LineNotDecodable{"Shift-JIS", noDecoder, false},
         "d.csv: the file cannot be read as Shift-JIS: this system cannot decode Shift-JIS text"},
        {p::IsFolder{}, "d.csv: is a folder, not a data file."},
        {p::OutOfMemory{}, "d.csv: out of memory while reading the file."},
        {p::EmptyFile{}, "d.csv: the file is empty; a data table needs a header row with at least two items."},
        {p::SepLineDeclaresNothing{"sep="},
         "d.csv: line 1: \"sep=\" declares no delimiter; Excel's declaration is sep= followed by the one character "
         "between fields, such as sep=;"},
        {p::NoHeaderAfterSepLine{';'},
         "d.csv: there is no header row after Excel's line \"sep=;\"; a data table needs a header row with at least "
         "two items."},
        {p::NoDelimiter{},
         "d.csv: the first line has no tab, comma, semicolon or '|' between item names; a data table needs a header "
         "row with at least two items."},
        {p::HeaderWithoutDeclaredDelimiter{2, '|'},
         "d.csv: line 2 has no '|' between item names, although line 1 declares it (sep=|); a data table needs a "
         "header row with at least two items."},
        {p::DuplicateHeaderName{0, 2, "q1"},
         "d.csv: columns 1 and 3 of the header row are both named \"q1\"; item names must differ."},
        {p::FieldCount{5, 3, '\t', 4}, "d.csv: line 5 has 3 fields separated by tab, but the header row has 4."},
        {p::FieldTooLong{9, std::size_t{64} * 1024 * 1024},
         "d.csv: line 9: a field is longer than 64 MiB; this is no answer of a questionnaire."},
        {p::MisplacedQuote{4, "error parsing data while strict checking enabled"},
         "d.csv: line 4: error parsing data while strict checking enabled (a quote inside a field that does not "
         "start with one, or text after a closing quote)."},
        {p::UnclosedQuote{6}, "d.csv: line 6: a quoted field is not closed before the end of the file."},
        {p::PackageUnreadable{import::PackageFormat::spss, "Invalid file, or file has unsupported features", std::nullopt},
         "d.csv: cannot be read as an SPSS data file: Invalid file, or file has unsupported features."},
        {p::PackageUnreadable{import::PackageFormat::stata, "Unable to read from file", "at offset 12"},
         "d.csv: cannot be read as a Stata data file: Unable to read from file (at offset 12)."},
        {p::PackageColumnLength{import::PackageFormat::spss, "q2", 3, 5},
         "d.csv: cannot be read as an SPSS data file: variable \"q2\" has 3 values where others have 5."},
        {p::PackageNotBuilt{import::PackageFormat::stata},
         "d.csv: cannot be read: it is a Stata data file, and this build of the program reads CSV and TSV files only."},
        {p::NotACode{{2, 4, 1, "q2"}, "x"},
         "d.csv: row 3 (line 4), column 2 (q2): \"x\" is neither a whole number nor a labelled value; an item's "
         "answers must be category codes."},
        {p::NotACode{{2, std::nullopt, 0, "q1"}, "2.5"},
         "d.csv: case 3, column 1 (q1): \"2.5\" is neither a whole number nor a labelled value; an item's answers "
         "must be category codes."},
        {p::NamedTwice{"q1"}, "d.csv: the item \"q1\" is named twice."},
        {p::NoSuchColumn{"q9", {"q1", "taste, price", "say \"hi\""}},
         "d.csv: there is no column named \"q9\"; the columns are q1, \"taste, price\", \"say \"\"hi\"\"\"."},
        {p::ChosenColumnUnusable{{"id", 3, import::skip::ManyValues{1200}, false}},
         "d.csv: column 4 (id) has 1200 distinct values, more than an answer scale's 20 (an identifier or an age?); "
         "at most 1000 can be analysed."},
        {p::ChosenColumnUnusable{{"same", 0, import::skip::SingleValue{2}, false}},
         "d.csv: column 1 (same) has a single observed value (2); a correlation needs two categories."},
        {p::TooFewItems{1}, "d.csv: 1 column is an item; a matrix needs at least two."},
        {p::TooFewItems{0}, "d.csv: 0 columns are items; a matrix needs at least two."},
    };
    // The name is only text to put in front; the test creates no such file. Whole sentences are
    // compared, so punctuation counts as well: some end in a full stop, while those that close
    // with the platform's words do not.
    for (const auto& row : rows)
        EXPECT_EQ(texts::importProblemText({"d.csv", row.kind}), row.sentence);
}

}  // namespace
