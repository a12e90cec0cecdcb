/*
 * Writes a set of variables as one SPSS or Stata file through ReadStat. All variables are declared
 * first, with their types, labels and missing values; then the cases go out row by row, and
 * writing is ended. The handles stay in the order of the variables, so one index serves both
 * stages. The first failing status while writing stops the loops and becomes the returned reason.
 */
#include "import/package_writer.h"

#include <readstat.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

namespace import {

namespace {

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// ReadStat hands its output to this callback; ctx is the FILE given to the begin-writing call. A
// short write returns -1 rather than the partial count, so it cannot pass for success.
ssize_t writeBytes(const void* data, size_t len, void* ctx)
{
    auto* f = static_cast<std::FILE*>(ctx);
    return std::fwrite(data, 1, len, f) == len ? static_cast<ssize_t>(len) : -1;
}

// The files record when they were written; a fixed time keeps their bytes
// the same from run to run (2026-01-01 00:00 UTC).
constexpr std::time_t kFixedTimestamp = 1767225600;

struct WriterFree {
    void operator()(readstat_writer_t* w) const { readstat_writer_free(w); }
};

// Returns 0 for a row without a tag, which lets the caller use the result as a condition. If a row
// is listed twice, its first tag wins.
char tagAt(const WrittenVariable& v, std::size_t row)
{
    for (const auto& [r, tag] : v.tagged)
        if (r == row)
            return tag;
    return 0;
}

}  // namespace

std::optional<PackageWriteProblem> writePackageFile(const std::string& path, PackageFormat format,
                                                    const std::vector<WrittenVariable>& variables)
{
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return package_write::CannotCreate{};
    // Declared after the file and so destroyed before it: the writer is freed while the file is
    // still open.
    std::unique_ptr<readstat_writer_t, WriterFree> w(readstat_writer_init());
    readstat_set_data_writer(w.get(), writeBytes);
    readstat_writer_set_file_timestamp(w.get(), kFixedTimestamp);
    const bool stata = format == PackageFormat::stata;
    // A .zsav is an SPSS file whose cases are compressed with zlib.
    if (!stata && path.size() >= 5 && path.compare(path.size() - 5, 5, ".zsav") == 0)
        readstat_writer_set_compression(w.get(), READSTAT_COMPRESS_BINARY);
    // Stata labels whole numbers only; its labelled variables are stored as such.
    const readstat_type_t numberType = stata ? READSTAT_TYPE_INT32 : READSTAT_TYPE_DOUBLE;

    std::vector<readstat_variable_t*> handles;
    for (const WrittenVariable& v : variables) {
        const bool text = !v.texts.empty();
        // The width of a string variable is its longest text in bytes, and at least 1: "ab" and
        // "abcde" give 5, while all-empty texts give 1.
        std::size_t width = 0;
        for (const std::string& t : v.texts)
            width = std::max(width, t.size());
        // Such a variable is stored as int32, so its values and its labelled values must be whole
        // numbers within that range.
        const bool labelledInts = stata && !v.labels.empty();
        readstat_variable_t* h = readstat_add_variable(
            w.get(), v.name.c_str(),
            text ? READSTAT_TYPE_STRING : (labelledInts ? numberType : READSTAT_TYPE_DOUBLE),
            text ? std::max<std::size_t>(width, 1) : 0);
        if (!v.format.empty())
            readstat_variable_set_format(h, v.format.c_str());
        if (!v.labels.empty()) {
            // Each labelled variable gets a set of its own, named after it: q1 uses "labels_q1".
            readstat_label_set_t* set =
                readstat_add_label_set(w.get(), labelledInts ? READSTAT_TYPE_INT32 : READSTAT_TYPE_DOUBLE,
                                       ("labels_" + v.name).c_str());
            for (const ValueLabel& l : v.labels) {
                if (labelledInts)
                    readstat_label_int32_value(set, static_cast<int32_t>(l.value), l.label.c_str());
                else
                    readstat_label_double_value(set, l.value, l.label.c_str());
            }
            readstat_variable_set_label_set(h, set);
        }
        // This only declares the values as missing; the cells holding them are still written below
        // as ordinary numbers.
        for (double m : v.userMissing)
            readstat_variable_add_missing_double_value(h, m);
        handles.push_back(h);
    }

    // The first variable sets the row count for all. The others must hold at least as many
    // entries, because the loop below indexes them without checking. No variables means 0 rows.
    const std::size_t rows = variables.empty() ? 0
                             : variables.front().texts.empty() ? variables.front().values.size()
                                                               : variables.front().texts.size();
    readstat_error_t status = stata ? readstat_begin_writing_dta(w.get(), file.get(), static_cast<long>(rows))
                                    : readstat_begin_writing_sav(w.get(), file.get(), static_cast<long>(rows));
    // The status is part of both loop conditions, so a failed begin writes no rows and a failed
    // cell ends its row at once.
    for (std::size_t r = 0; status == READSTAT_OK && r < rows; ++r) {
        status = readstat_begin_row(w.get());
        for (std::size_t k = 0; status == READSTAT_OK && k < variables.size(); ++k) {
            const WrittenVariable& v = variables[k];
            if (!v.texts.empty()) {
                status = readstat_insert_string_value(w.get(), handles[k], v.texts[r].c_str());
            } else if (const char tag = tagAt(v, r)) {
                status = readstat_insert_tagged_missing_value(w.get(), handles[k], tag);
            } else if (std::isnan(v.values[r])) {
                status = readstat_insert_missing_value(w.get(), handles[k]);
            } else if (readstat_variable_get_type(handles[k]) == READSTAT_TYPE_INT32) {
                // NaN has been dealt with by the branch above, which must stay ahead of this one:
                // converting NaN to an integer is undefined.
                status = readstat_insert_int32_value(w.get(), handles[k], static_cast<int32_t>(v.values[r]));
            } else {
                status = readstat_insert_double_value(w.get(), handles[k], v.values[r]);
            }
        }
        if (status == READSTAT_OK)
            status = readstat_end_row(w.get());
    }
    if (status == READSTAT_OK)
        status = readstat_end_writing(w.get());
    if (status != READSTAT_OK)
        return package_write::WriterFailed{readstat_error_message(status)};
    // Bytes may still sit in the stdio buffer, so a full disk can show up only here. The flush is
    // explicit because FileClose drops the result of fclose.
    if (std::fflush(file.get()) != 0)
        return package_write::CannotWrite{};
    return std::nullopt;
}

}  // namespace import
