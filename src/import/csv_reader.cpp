#include "import/csv_reader.h"

#include <csv.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string_view>

#include "import/decimal_text.h"
#include "import/delimiter_guess.h"
#include "import/text_decoding.h"

namespace import {

namespace {

// The result is a view into the caller's characters, so it is valid only as long as they are.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A decimal number as spreadsheets write it: optional sign, digits with an
// optional '.' part and exponent. "inf" and "nan" are text here.
std::optional<double> numberIn(std::string_view s)
{
    // std::from_chars accepts a minus sign but no plus, so "+5" has to be passed on as "5".
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    // The first character after a minus must be a digit or a point; this keeps out "-inf" and
    // "nan", which std::from_chars would read as numbers.
    const char c = s.front() == '-' && s.size() > 1 ? s[1] : s.front();
    if (!((c >= '0' && c <= '9') || c == '.'))
        return std::nullopt;
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // A value out of double's range sets ec, and leftover characters, as in "3 kg" or "1,5", leave
    // ptr short of the end. Either way the field stays text.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

// The cell keeps the field with its blanks, while its kind is decided on the trimmed text. A
// missing field returns early with the kind a new RawCell has.
RawCell cellOf(std::string_view field)
{
    RawCell cell;
    cell.text = std::string(field);
    const std::string_view t = trimmed(field);
    if (isMissingText(t))
        return cell;
    if (auto v = numberIn(t)) {
        cell.kind = RawCell::Kind::number;
        cell.number = *v;
    } else {
        cell.kind = RawCell::Kind::text;
    }
    return cell;
}

// Builds the table row by row as the parser ends each one, so that the file
// is never held as rows of strings beside the table: the first row names the
// columns, every later one adds a cell to each. The first problem stops it.
struct TableBuilder {
    explicit TableBuilder(const std::string& file) : path(file)
    {
        table.path = file;
        table.rowLines.emplace();
    }

    const std::string& path;
    char delimiter = ',';
    bool declared = false;                 // the delimiter came from a sep= line
    RawTable table;
    std::vector<std::string> fields;       // of the row being read
    std::int64_t currentLine = 0;          // line being fed to the parser
    std::int64_t rowStart = 1;
    bool header = true;                    // the next row is the header
    std::optional<ImportProblem> problem;

    void field(std::string_view text)
    {
        if (text.size() > kMaxFieldBytes && !problem)
            problem = ImportProblem{path, problem::FieldTooLong{currentLine, kMaxFieldBytes}};
        if (!problem)
            fields.emplace_back(text);
    }

    void rowEnd()
    {
        if (!problem)
            header ? takeHeader() : takeRow();
        header = false;
        fields.clear();
        rowStart = currentLine + 1;
    }

    void takeHeader()
    {
        if (declared && fields.size() < 2) {
            problem = ImportProblem{path, problem::HeaderWithoutDeclaredDelimiter{rowStart, delimiter}};
            return;
        }
        for (std::size_t k = 0; k < fields.size(); ++k) {
            RawColumn col;
            col.name = std::string(trimmed(fields[k]));
            if (col.name.empty())
                col.name = "column " + decimalText(static_cast<std::int64_t>(k + 1));
            for (std::size_t j = 0; j < k; ++j)
                if (table.columns[j].name == col.name) {
                    problem = ImportProblem{path, problem::DuplicateHeaderName{j, k, col.name}};
                    return;
                }
            table.columns.push_back(std::move(col));
        }
    }

    void takeRow()
    {
        const std::size_t width = table.columns.size();
        const bool blankLine = fields.size() == 1 && trimmed(fields.front()).empty();
        if (blankLine && width > 1)
            return;
        if (fields.size() != width) {
            problem = ImportProblem{path, problem::FieldCount{rowStart, fields.size(), delimiter, width}};
            return;
        }
        for (std::size_t k = 0; k < width; ++k)
            table.columns[k].cells.push_back(cellOf(fields[k]));
        table.rowLines->push_back(rowStart);
        ++table.rows;
    }
};

void onField(void* s, std::size_t len, void* data)
{
    static_cast<TableBuilder*>(data)->field(s ? std::string_view(static_cast<const char*>(s), len) : std::string_view());
}

void onRowEnd(int, void* data) { static_cast<TableBuilder*>(data)->rowEnd(); }

int isBlankOnly(unsigned char c) { return c == ' '; }

struct ParserFree {
    void operator()(csv_parser* p) const
    {
        // csv_free releases only the buffer inside the parser, not the struct, which came from
        // new.
        csv_free(p);
        delete p;
    }
};

int isTabOnly(unsigned char c) { return c == '\t'; }

// The table of `text`, whose first line is file line `firstLine`.
Imported<RawTable> parse(const std::string& path, std::string_view text, char delimiter, bool declared,
                         std::int64_t firstLine)
{
    std::unique_ptr<csv_parser, ParserFree> parser(new csv_parser);
    if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) != 0) {
        delete parser.release();
        return ImportProblem{path, problem::OutOfMemory{}};
    }
    csv_set_delim(parser.get(), static_cast<unsigned char>(delimiter));
    // libcsv grows a field's buffer by this much at a time (128 bytes by
    // default): a long field would be copied over again at every step.
    csv_set_blk_size(parser.get(), 1024 * 1024);
    if (delimiter == '\t')
        csv_set_space_func(parser.get(), isBlankOnly);  // a tab is a field end here, not a blank
    if (delimiter == ' ')
        csv_set_space_func(parser.get(), isTabOnly);

    TableBuilder b(path);
    b.delimiter = delimiter;
    b.declared = declared;
    b.currentLine = firstLine - 1;
    b.rowStart = firstLine;
    std::size_t pos = 0;
    bool reserved = false;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        ++b.currentLine;
        const std::size_t len = end - pos;
        const bool parsed = csv_parse(parser.get(), text.data() + pos, len, onField, onRowEnd, &b) == len;
        if (b.problem)
            return *b.problem;
        if (!parsed)
            return ImportProblem{path, problem::MisplacedQuote{b.currentLine, csv_strerror(csv_error(parser.get()))}};
        pos = end;
        // Each column's rows in one block from the start, once the header
        // row is read: a row takes at least one line.
        if (!reserved && !b.header) {
            reserved = true;
            const auto lines = static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), '\n')) + 1;
            for (RawColumn& col : b.table.columns)
                col.cells.reserve(lines);
        }
    }
    if (csv_fini(parser.get(), onField, onRowEnd, &b) != 0)
        return ImportProblem{path, problem::UnclosedQuote{b.rowStart}};
    if (b.problem)
        return *b.problem;
    for (RawColumn& col : b.table.columns)
        col.cells.finish();
    return std::move(b.table);
}

}  // namespace

bool isMissingText(std::string_view field)
{
    // Trimming here lets callers pass raw fields. The match is case-sensitive: " NA " is missing,
    // "na" is text.
    const std::string_view t = trimmed(field);
    return t.empty() || t == "NA" || t == ".";
}

Imported<RawTable> readDelimitedFile(const std::string& path, TextChoice encoding)
{
    auto decoded = readTextAsUtf8(path, encoding);
    if (auto* p = std::get_if<ImportProblem>(&decoded))
        return *p;
    const std::string& text = std::get<std::string>(decoded);
    // Only blanks and line ends (an export that went wrong, a new empty
    // file): saying that is plainer than a missing delimiter.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return ImportProblem{path, problem::EmptyFile{}};
    std::string_view tableText = text;
    std::optional<char> delimiter;
    std::int64_t firstLine = 1;
    if (const std::optional<DelimiterLine> d = delimiterLine(text)) {
        if (!d->delimiter)
            return ImportProblem{path, problem::SepLineDeclaresNothing{std::string(text.substr(0, text.find('\n')))}};
        delimiter = d->delimiter;
        tableText.remove_prefix(d->length);
        firstLine = 2;
        if (tableText.find_first_not_of(" \t\r\n") == std::string::npos)
            return ImportProblem{path, problem::NoHeaderAfterSepLine{*d->delimiter}};
    } else {
        delimiter = guessDelimiter(text);
    }
    if (!delimiter)
        return ImportProblem{path, problem::NoDelimiter{}};
    return parse(path, tableText, *delimiter, firstLine > 1, firstLine);
}

}  // namespace import
