#include "import/readstat_reader.h"

// A Windows build made without ReadStat's upstream source at hand (see
// scripts/build-windows.sh) reads CSV and TSV only; it says so for a package
// file instead of failing at link time.
#if POLYCHORIC_HAVE_READSTAT

#include <readstat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include <string.h>

#include "import/decimal_text.h"

namespace import {

namespace {

struct Reading {
    RawTable table;
    std::vector<std::string> labelSetOf;  // per variable, its value-label set's name
    std::map<std::string, std::vector<ValueLabel>> labelSets;
    std::optional<std::string> error;  // the first thing ReadStat's error handler said
    PackageFormat format = PackageFormat::spss;
    int formatVersion = 0;  // the file's release, once the metadata came
};

// A Stata file names each variable's value-label set in a field of fixed
// width (9 bytes before release 110, 33 before 118, 129 since) that need not
// end in a zero byte, and ReadStat hands on a pointer into that field: read
// no further than the field. An SPSS file's set names are ReadStat's own.
std::string labelSetName(const Reading& r, const char* valLabels)
{
    if (!valLabels)
        return {};
    if (r.format == PackageFormat::spss)
        return valLabels;
    const std::size_t width = r.formatVersion >= 118 ? 129 : r.formatVersion >= 110 ? 33 : 9;
    return std::string(valLabels, strnlen(valLabels, width));
}

// Display formats of dates and times: Stata's %t.. and %d, SPSS's DATE,
// TIME, ADATE and the like.
bool isDateFormat(std::string_view f)
{
    if (f.starts_with("%t") || f.starts_with("%d") || f.starts_with("%-t") || f.starts_with("%-d"))
        return true;
    for (std::string_view word : {"DATE", "TIME", "QYR", "MOYR", "WKYR", "WKDAY", "MONTH", "DTIME"})
        if (f.find(word) != std::string_view::npos)
            return true;
    return false;
}

int onMetadata(readstat_metadata_t* metadata, void* ctx)
{
    auto& r = *static_cast<Reading*>(ctx);
    r.table.rows = readstat_get_row_count(metadata);
    r.formatVersion = readstat_get_file_format_version(metadata);
    return READSTAT_HANDLER_OK;
}

int onVariable(int index, readstat_variable_t* variable, const char* valLabels, void* ctx)
{
    auto& r = *static_cast<Reading*>(ctx);
    RawColumn col;
    // A damaged file can leave a variable without a name (ReadStat then
    // gives none at all); it is still a column, known by its place.
    const char* name = readstat_variable_get_name(variable);
    col.name = name && *name ? name : "variable " + decimalText(static_cast<std::int64_t>(index) + 1);
    col.stringVariable = readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING;
    const char* format = readstat_variable_get_format(variable);
    col.dateVariable = format && isDateFormat(format);
    // The header's count of cases is only a claim: a damaged file may claim
    // billions. Room for a modest number; the cells read grow the column.
    constexpr std::int64_t kReservedCells = 1 << 16;
    if (r.table.rows > 0)
        col.cells.reserve(static_cast<std::size_t>(std::min(r.table.rows, kReservedCells)));
    if (static_cast<std::size_t>(index) != r.table.columns.size())
        return READSTAT_HANDLER_ABORT;
    r.table.columns.push_back(std::move(col));
    r.labelSetOf.push_back(labelSetName(r, valLabels));
    return READSTAT_HANDLER_OK;
}

double numberOf(readstat_value_t value)
{
    switch (readstat_value_type(value)) {
    case READSTAT_TYPE_INT8: return readstat_int8_value(value);
    case READSTAT_TYPE_INT16: return readstat_int16_value(value);
    case READSTAT_TYPE_INT32: return readstat_int32_value(value);
    case READSTAT_TYPE_FLOAT: return readstat_float_value(value);
    default: return readstat_double_value(value);
    }
}

int onValue(int obsIndex, readstat_variable_t* variable, readstat_value_t value, void* ctx)
{
    auto& r = *static_cast<Reading*>(ctx);
    const int index = readstat_variable_get_index(variable);
    if (index < 0 || static_cast<std::size_t>(index) >= r.table.columns.size())
        return READSTAT_HANDLER_ABORT;
    RawColumn& col = r.table.columns[static_cast<std::size_t>(index)];
    if (static_cast<std::size_t>(obsIndex) != col.cells.size())
        return READSTAT_HANDLER_ABORT;
    RawCell cell;
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
        const char* s = readstat_value_is_system_missing(value) ? nullptr : readstat_string_value(value);
        cell.text = s ? s : "";
        const bool userMissing = readstat_value_is_defined_missing(value, variable);
        cell.kind = cell.text.empty() || userMissing ? RawCell::Kind::missing : RawCell::Kind::text;
    } else if (!readstat_value_is_missing(value, variable)) {
        cell.kind = RawCell::Kind::number;
        cell.number = numberOf(value);
        cell.text = roundTripText(cell.number);
    } else if (readstat_value_is_tagged_missing(value)) {
        cell.text = {'.', readstat_value_tag(value)};
    } else if (readstat_value_is_system_missing(value)) {
        cell.text.assign(1, '.');
    } else {
        cell.text = roundTripText(numberOf(value));  // user-missing: kept for messages only
    }
    col.cells.push_back(std::move(cell));
    return READSTAT_HANDLER_OK;
}

int onValueLabel(const char* valLabels, readstat_value_t value, const char* label, void* ctx)
{
    auto& r = *static_cast<Reading*>(ctx);
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING 
        || readstat_value_is_system_missing(value) || readstat_value_is_tagged_missing(value))
        return READSTAT_HANDLER_OK;  // labels of text values and of missing codes name no category
    r.labelSets[valLabels ? valLabels : ""].push_back({numberOf(value), label ? label : ""});
    return READSTAT_HANDLER_OK;
}

void onError(const char* message, void* ctx)
{
    auto& r = *static_cast<Reading*>(ctx);
    if (!r.error && message && *message)
        r.error = message;
}

struct ParserFree {
    void operator()(readstat_parser_t* p) const { readstat_parser_free(p); }
};

}  // namespace

Imported<RawTable> readPackageFile(const std::string& path, PackageFormat format)
{
    std::unique_ptr<readstat_parser_t, ParserFree> parser(readstat_parser_init());
    if (!parser)
        return ImportProblem{path, problem::OutOfMemory{}};
    readstat_set_metadata_handler(parser.get(), onMetadata);
    readstat_set_variable_handler(parser.get(), onVariable);
    readstat_set_value_handler(parser.get(), onValue);
    readstat_set_value_label_handler(parser.get(), onValueLabel);
    readstat_set_error_handler(parser.get(), onError);
    // Text comes out as UTF-8 whatever the file's own code page.
    readstat_set_handler_character_encoding(parser.get(), "UTF-8");

    Reading r;
    r.table.path = path;
    r.format = format;
    const readstat_error_t status = format == PackageFormat::spss
                                        ? readstat_parse_sav(parser.get(), path.c_str(), &r)
                                        : readstat_parse_dta(parser.get(), path.c_str(), &r);
    if (status != READSTAT_OK)
        return ImportProblem{path, problem::PackageUnreadable{format, readstat_error_message(status), r.error}};
    std::int64_t rows = 0;
    for (const RawColumn& col : r.table.columns)
        rows = std::max<std::int64_t>(rows, static_cast<std::int64_t>(col.cells.size()));
    for (RawColumn& col : r.table.columns)
        if (static_cast<std::int64_t>(col.cells.size()) != rows)
            return ImportProblem{path, problem::PackageColumnLength{format, col.name, col.cells.size(), rows}};
    r.table.rows = rows;
    for (std::size_t k = 0; k < r.table.columns.size(); ++k) {
        const auto set = r.labelSets.find(r.labelSetOf[k]);
        if (!r.labelSetOf[k].empty() && set != r.labelSets.end())
            r.table.columns[k].labels = set->second;
        r.table.columns[k].cells.finish();
    }
    return std::move(r.table);
}

}  // namespace import

#else

namespace import {

Imported<RawTable> readPackageFile(const std::string& path, PackageFormat format)
{
    return ImportProblem{path, problem::PackageNotBuilt{format}};
}

}  // namespace import

#endif
