/*
 * Builds the complete sentence for a data file that cannot be used: importProblemText writes the
 * path and visits the problem's kind with Wording for the rest. Wording leaves shared parts to
 * others: fileProblemText for faults of opening and decoding, skippedColumnReason for unusable
 * columns, rowPlace and columnPlace for positions. Row and column indexes arrive counted from 0
 * and are shown from 1, while line numbers are shown as they come.
 */
#include "texts/import_text.h"

#include <type_traits>

#include "import/decimal_text.h"
#include "import/name_list.h"
#include "texts/file_text.h"
#include "texts/item_choice_text.h"

namespace texts {

namespace {

using import::decimalText;
namespace problem = import::problem;

std::string number(std::size_t n) { return decimalText(static_cast<std::int64_t>(n)); }
// Drops the fraction: 5767168 bytes, which is 5.5 MiB, reads as 5.
std::string mebibytes(std::uintmax_t bytes) { return decimalText(static_cast<std::int64_t>(bytes / (1024 * 1024))); }
// Column index 0 with the name age reads "column 1 (age)".
std::string columnPlace(std::size_t column, const std::string& name)
{
    return "column " + number(column + 1) + " (" + name + ")";
}
std::string packageKind(import::PackageFormat f)
{
    return f == import::PackageFormat::spss ? "an SPSS data file" : "a Stata data file";
}

constexpr const char* kNeedsHeader = "a data table needs a header row with at least two items.";

// Everything after "<file>: ".
struct Wording {
    std::string operator()(const problem::FileTooLarge& p) const
    {
        return "the file is larger than " + mebibytes(p.limitBytes) + " MB; this is not a questionnaire's data table.";
    }
    std::string operator()(const problem::CannotOpen& p) const
    {
        return "the file cannot be opened: " + fileProblemText(p.why);
    }
    std::string operator()(const problem::LineNotDecodable& p) const
    {
        // The reader stops at a line; a problem of the file as a whole is told without one.
        const std::string where = p.why.line ? "line " + decimalText(*p.why.line) : std::string("the file");
        return where + " cannot be read as " + p.encodingName + ": "
               + fileProblemText(p.why)
               + (p.guessed ? "; if you know the file's encoding, choose it (UTF-8, Shift-JIS or Windows-1252)" : "");
    }
    std::string operator()(const problem::IsFolder&) const { return "is a folder, not a data file."; }
    std::string operator()(const problem::OutOfMemory&) const { return "out of memory while reading the file."; }
    // One operand has to be a std::string, because two character pointers cannot be added.
    std::string operator()(const problem::EmptyFile&) const { return std::string("the file is empty; ") + kNeedsHeader; }
    std::string operator()(const problem::SepLineDeclaresNothing& p) const
    {
        return "line 1: \"" + p.lineText
               + "\" declares no delimiter; Excel's declaration is sep= followed by the one character between "
                 "fields, such as sep=;";
    }
    std::string operator()(const problem::NoHeaderAfterSepLine& p) const
    {
        // The delimiter appears as the character itself, since the sentence quotes the line of the
        // file. Making it a string also matters for the sum: a literal plus a char would move the
        // pointer instead of joining text.
        return "there is no header row after Excel's line \"sep=" + std::string(1, p.delimiter) + "\"; " + kNeedsHeader;
    }
    std::string operator()(const problem::NoDelimiter&) const
    {
        return std::string("the first line has no tab, comma, semicolon or '|' between item names; ") + kNeedsHeader;
    }
    std::string operator()(const problem::HeaderWithoutDeclaredDelimiter& p) const
    {
        return "line " + decimalText(p.line) + " has no " + delimiterName(p.delimiter)
               + " between item names, although line 1 declares it (sep=" + std::string(1, p.delimiter) + "); "
               + kNeedsHeader;
    }
    std::string operator()(const problem::DuplicateHeaderName& p) const
    {
        // Both positions are indexes from 0: first 0 and second 3 read "columns 1 and 4".
        return "columns " + number(p.first + 1) + " and " + number(p.second + 1) + " of the header row are both named \""
               + p.name + "\"; item names must differ.";
    }
    std::string operator()(const problem::FieldCount& p) const
    {
        return "line " + decimalText(p.line) + " has " + number(p.fields) + " fields separated by "
               + delimiterName(p.delimiter) + ", but the header row has " + number(p.headerFields) + ".";
    }
    std::string operator()(const problem::FieldTooLong& p) const
    {
        return "line " + decimalText(p.line) + ": a field is longer than " + mebibytes(p.limitBytes)
               + " MiB; this is no answer of a questionnaire.";
    }
    std::string operator()(const problem::MisplacedQuote& p) const
    {
        return "line " + decimalText(p.line) + ": " + p.parserReason
               + " (a quote inside a field that does not start with one, or text after a closing quote).";
    }
    std::string operator()(const problem::UnclosedQuote& p) const
    {
        return "line " + decimalText(p.line) + ": a quoted field is not closed before the end of the file.";
    }
    std::string operator()(const problem::PackageUnreadable& p) const
    {
        // The reason is passed on as received; the detail is optional and stands in brackets when
        // there is one.
        return "cannot be read as " + packageKind(p.format) + ": " + p.readstatReason
               + (p.readstatDetail ? " (" + *p.readstatDetail + ")" : "") + ".";
    }
    std::string operator()(const problem::PackageColumnLength& p) const
    {
        return "cannot be read as " + packageKind(p.format) + ": variable \"" + p.name + "\" has " + number(p.values)
               + " values where others have " + decimalText(p.rows) + ".";
    }
    std::string operator()(const problem::PackageNotBuilt& p) const
    {
        return "cannot be read: it is " + packageKind(p.format)
               + ", and this build of the program reads CSV and TSV files only.";
    }
    std::string operator()(const problem::NotACode& p) const
    {
        return rowPlace(p.at) + ", " + columnPlace(p.at.column, p.at.columnName) + ": \"" + p.text
               + "\" is neither a whole number nor a labelled value; an item's answers must be category codes.";
    }
    std::string operator()(const problem::NamedTwice& p) const { return "the item \"" + p.name + "\" is named twice."; }
    std::string operator()(const problem::NoSuchColumn& p) const
    {
        // All columns are listed, so that a mistyped name can be compared with them. An empty
        // names marks the first one, which gets no comma before it.
        std::string names;
        for (const std::string& c : p.columns)
            names += (names.empty() ? "" : ", ") + import::listedName(c);
        return "there is no column named \"" + p.name + "\"; the columns are " + names + ".";
    }
    std::string operator()(const problem::ChosenColumnUnusable& p) const
    {
        // The reason starts with a verb and takes the place as its subject: "column 3 (id) holds
        // text, not category codes."
        return columnPlace(p.column.column, p.column.name) + " " + skippedColumnReason(p.column);
    }
    std::string operator()(const problem::TooFewItems& p) const
    {
        // Only 1 takes the singular; 0 reads "0 columns are items".
        return number(p.items) + (p.items == 1 ? " column is an item" : " columns are items")
               + "; a matrix needs at least two.";
    }
};

}  // namespace

// The names stand inside sentences without quotes, so a tab or a blank stays visible to the
// reader. Any character without a name is shown in single quotes.
std::string delimiterName(char d)
{
    switch (d) {
    case '\t': return "tab";
    case ',': return "comma";
    case ';': return "semicolon";
    case ' ': return "blank";
    default: return std::string("'") + d + "'";
    }
}

// A cell without a line number is called a case. With one, both numbers are given because they
// count different things: the row counts from the index, the line is the position in the text
// file.
std::string rowPlace(const import::CellPlace& at)
{
    if (!at.line)
        return "case " + decimalText(at.row + 1);
    return "row " + decimalText(at.row + 1) + " (line " + decimalText(*at.line) + ")";
}

std::string importProblemText(const import::ImportProblem& p) { return p.path + ": " + std::visit(Wording{}, p.kind); }

}  // namespace texts
