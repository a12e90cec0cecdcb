/*
 * Turns a matrix run into a long CSV, a square CSV of posterior means and a JSON document, each
 * built a row at a time and passed to the caller's sink. The writers add rows to one shared
 * buffering class, which hands over large pieces and remembers a refusal; they look at that state
 * between rows, stop early, and return it at the end. The functions that return a string run the
 * same writers with a sink that appends to it, so both routes give the same bytes. Missing figures
 * and warnings pass through common helpers, so the formats agree on what counts as absent.
 */
#include "matrix/matrix_files.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#include "matrix/pair_analysis.h"
#include "import/decimal_text.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "texts/definiteness_text.h"
#include "texts/item_choice_text.h"

namespace matrix {

namespace {

using nlohmann::json;

// Text gathered into pieces of about a megabyte before it goes to the sink:
// few calls, and little held.
class Pieces {
public:
    explicit Pieces(const TextSink& sink) : sink_(sink) {}
    // The text is never split: a piece can exceed the limit by the length of the last addition. A
    // refusal by the sink shows in ok() only after the flush that met it, so a caller may add rows
    // for a while before it learns of one.
    void add(std::string_view text)
    {
        buffer_ += text;
        if (buffer_.size() >= kPiece)
            flush();
    }
    bool ok() const { return ok_; }
    // Must be called last: the destructor does not flush, so without this call the remainder below
    // the limit would never reach the sink.
    bool finish()
    {
        flush();
        return ok_;
    }

private:
    static constexpr std::size_t kPiece = std::size_t{1} << 20;
    void flush()
    {
        // After one refusal the sink is not called again and ok_ stays false. The buffer is
        // emptied all the same, so later additions cannot make it grow without bound.
        if (ok_ && !buffer_.empty())
            ok_ = sink_(buffer_);
        buffer_.clear();
    }
    // Held by reference: the sink has to outlive this object.
    const TextSink& sink_;
    std::string buffer_;
    bool ok_ = true;
};

// The sink here accepts every piece, so the writer's answer carries no news and is dropped.
std::string wholeText(const std::function<bool(const TextSink&)>& write)
{
    std::string text;
    write([&text](std::string_view piece) {
        text += piece;
        return true;
    });
    return text;
}

// Joins the fields as they are; one that may hold a comma, quote or line break must have gone
// through csvField first.
void appendRow(std::string& out, const std::vector<std::string>& fields)
{
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            out += ',';
        out += fields[k];
    }
    out += '\n';
}

// A figure without a value, and one that is not a finite number, are written
// alike: an empty field, or null.
bool written(const std::optional<double>& v) { return v && std::isfinite(*v); }

std::string number(const std::optional<double>& v) { return written(v) ? import::roundTripText(*v) : std::string(); }

// The finite check comes before the cast because converting NaN or an infinity to an integer is
// undefined. The cast drops any fraction, so 4.0 is written as 4.
std::string whole(const std::optional<double>& v)
{
    return written(v) ? import::decimalText(static_cast<std::int64_t>(*v)) : std::string();
}

json jsonNumber(const std::optional<double>& v) { return written(v) ? json(*v) : json(nullptr); }

// Only an estimated pair with a words function gets its warnings' sentences, joined by single
// spaces, and an empty text if it has none. In the other cases the message stored with the pair is
// used, or an empty text.
std::string messageOf(const PairResult& p, const WarningWords& words)
{
    if (p.status != PairStatus::estimated || !words)
        return p.message.value_or(std::string());
    std::string text;
    for (const auto& w : p.warnings) {
        if (!text.empty())
            text += ' ';
        text += words(w);
    }
    return text;
}

// The figures in the long CSV's order from mean to p_value, with whether
// each is a whole number.
struct Figure {
    const char* name;
    std::optional<double> value;
    bool whole;
};

// The long CSV places these by position and the JSON by name, so order and names must both match
// pairColumns(): five leading columns, these eighteen, then status, message and method make its
// 26. A figure added here needs its column at the same place there.
std::vector<Figure> figures(const PairFigures& f)
{
    return {{"mean", f.mean, false},       {"sd", f.sd, false},           {"q2.5", f.q025, false},
            {"q25", f.q25, false},         {"q50", f.q50, false},         {"q75", f.q75, false},
            {"q97.5", f.q975, false},      {"hpd_lower", f.hpdLower, false}, {"hpd_upper", f.hpdUpper, false},
            {"map", f.map, false},         {"rhat", f.rhat, false},       {"ess_bulk", f.essBulk, false},
            {"ess_tail", f.essTail, false}, {"ml_estimate", f.mlEstimate, false}, {"ml_se", f.mlSe, false},
            {"g2", f.g2, false},           {"df", f.df, true},            {"p_value", f.pValue, false}};
}

// Needs a run that holds every pair of the n items in pairIndex order; a run of selected pairs
// would put other pairs at these positions.
std::optional<double> meanOf(const MatrixRun& run, std::size_t i, std::size_t j, std::size_t n)
{
    // The diagonal has no pair, and pairIndex would wrap below zero in its j - i - 1 for equal
    // indices.
    if (i == j)
        return 1.0;
    // The matrix is symmetric but only i < j is stored, hence the ordering. With n = 4, cell (3,
    // 1) is looked up as (1, 3): 1 * (8 - 1 - 1) / 2 + (3 - 1 - 1) = 4, the fifth pair after 01,
    // 02, 03 and 12.
    const PairResult& p = run.pairs[pairIndex(std::min(i, j), std::max(i, j), n)];
    if (p.status != PairStatus::estimated)
        return std::nullopt;
    return p.figures.mean;
}

json pairRow(const import::ItemSet& items, const PairResult& p, const WarningWords& words)
{
    json row = {{"item1", items.items[p.first].name}, {"item2", items.items[p.second].name},
                {"n", p.N}, {"Kx", p.Kx}, {"Ky", p.Ky}};
    // A whole figure goes in as an integer, since a double would print as 4.0 rather than 4.
    for (const Figure& f : figures(p.figures))
        row[f.name] = f.whole && written(f.value) ? json(static_cast<std::int64_t>(*f.value)) : jsonNumber(f.value);
    row["status"] = statusName(p.status);
    row["message"] = messageOf(p, words);
    row["method"] = engine::methodName(p.method);
    return row;
}

json meansRow(const MatrixRun& run, std::size_t i, std::size_t n)
{
    json row = json::array();
    for (std::size_t j = 0; j < n; ++j)
        row.push_back(jsonNumber(meanOf(run, i, j, n)));
    return row;
}

// The elements of an array that is the value of a top-level key, printed
// as the whole document prints them with an indent of 2, one at a time.
void writeRows(Pieces& out, std::size_t count, const std::function<json(std::size_t)>& row)
{
    // An empty array prints as [] on one line even with an indent, so the general path below would
    // give different bytes.
    if (count == 0) {
        out.add("[]");
        return;
    }
    out.add("[\n");
    std::string text;
    for (std::size_t k = 0; k < count && out.ok(); ++k) {
        // A line break in the printed element is always between values:
        // those inside strings are escaped.
        text = "    ";
        // The element is printed as if it stood alone, then moved in by four spaces to its depth
        // in the document: a member that dump indents by two ends up at six.
        for (char c : row(k).dump(2)) {
            text += c;
            if (c == '\n')
                text += "    ";
        }
        text += k + 1 < count ? ",\n" : "\n";
        out.add(text);
    }
    // No line break follows, because the document's own text continues right here with a comma or
    // a newline.
    out.add("  ]");
}

}  // namespace

std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // Each inner quote is written twice, so a"b becomes "a""b".
    for (char c : text) {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back('"');
    }
    return quoted + "\"";
}

const std::vector<std::string>& pairColumns()
{
    static const std::vector<std::string> columns = {
        "item1", "item2", "n", "Kx", "Ky", "mean", "sd", "q2.5", "q25", "q50", "q75", "q97.5", "hpd_lower",
        "hpd_upper", "map", "rhat", "ess_bulk", "ess_tail", "ml_estimate", "ml_se", "g2", "df", "p_value",
        "status", "message", "method"};
    return columns;
}

bool writePairsCsv(const TextSink& sink, const import::ItemSet& items, const MatrixRun& run,
                   const WarningWords& words)
{
    Pieces out(sink);
    std::string header;
    for (std::size_t k = 0; k < pairColumns().size(); ++k)
        header += (k ? "," : "") + pairColumns()[k];
    out.add(header + "\n");
    std::string row;
    for (const PairResult& p : run.pairs) {
        if (!out.ok())
            return false;
        std::vector<std::string> fields = {csvField(items.items[p.first].name), csvField(items.items[p.second].name),
                                           import::decimalText(p.N), import::decimalText(p.Kx),
                                           import::decimalText(p.Ky)};
        for (const Figure& f : figures(p.figures))
            fields.push_back(f.whole ? whole(f.value) : number(f.value));
        fields.push_back(csvField(statusName(p.status)));
        fields.push_back(csvField(messageOf(p, words)));
        fields.push_back(engine::methodName(p.method));
        row.clear();
        appendRow(row, fields);
        out.add(row);
    }
    return out.finish();
}

bool writeMeansCsv(const TextSink& sink, const import::ItemSet& items, const MatrixRun& run)
{
    const std::size_t n = items.items.size();
    Pieces out(sink);
    std::string text;
    // The empty first field is the corner above the item names, which keeps the header as wide as
    // the rows below it.
    std::vector<std::string> header{std::string()};
    for (std::size_t j = 0; j < n; ++j)
        header.push_back(csvField(items.items[j].name));
    appendRow(text, header);
    out.add(text);
    // Both triangles and the diagonal are written, so each mean appears twice. If the sink
    // refuses, the loop ends and finish() returns false.
    for (std::size_t i = 0; i < n && out.ok(); ++i) {
        std::vector<std::string> row{csvField(items.items[i].name)};
        for (std::size_t j = 0; j < n; ++j)
            row.push_back(number(meanOf(run, i, j, n)));
        text.clear();
        appendRow(text, row);
        out.add(text);
    }
    return out.finish();
}

std::string pairsCsv(const import::ItemSet& items, const MatrixRun& run, const WarningWords& words)
{
    return wholeText([&](const TextSink& out) { return writePairsCsv(out, items, run, words); });
}

std::string meansCsv(const import::ItemSet& items, const MatrixRun& run)
{
    return wholeText([&](const TextSink& out) { return writeMeansCsv(out, items, run); });
}

bool writeMatrixJson(const TextSink& sink, const import::ItemSet& items, const MatrixRun& run,
                     const diagnostics::DefinitenessCheck& check, const RunSettings& settings,
                     const WarningWords& words)
{
    const std::size_t n = items.items.size();
    json doc;
    doc["program"] = settings.program;
    doc["data_file"] = settings.dataFile;
    doc["cases"] = items.rows;
    // The model as the shard files record it; --model joint amends it (joint_files.h).
    doc["settings"] = {{"jobs", settings.jobs}, {"method", engine::methodName(settings.method)}, {"model", "pairwise"}};
    // The chains' settings only where chains ran.
    if (settings.method == engine::Method::mcmc) {
        doc["settings"]["chains"] = MyMCMC::kMainChains;
        doc["settings"]["iterations_per_chain"] = MyMCMC::kMainIterations;
        doc["settings"]["tuning_iterations_per_cycle"] = MyMCMC::kTuningIterations;
        doc["settings"]["map_bandwidth"] = kMapBandwidth;
    }
    doc["settings"]["missing_values"] = "pairwise deletion";
    if (settings.shards > 0)
        doc["settings"]["shards"] = settings.shards;
    if (settings.seed)
        doc["settings"]["seed"] = *settings.seed;
    json itemList = json::array();
    for (const import::Item& item : items.items) {
        json values = json::array();
        for (double v : item.values)
            values.push_back(v);
        itemList.push_back({{"name", item.name},
                            {"column", item.column + 1},
                            {"categories", static_cast<std::int64_t>(item.K())},
                            {"category_values", values},
                            {"category_names", item.categories},
                            {"observed", item.observed}});
    }
    doc["items"] = itemList;
    json skipped = json::array();
    for (const import::SkippedColumn& s : items.skipped)
        skipped.push_back({{"name", s.name},
                           {"column", s.column + 1},
                           {"reason", texts::skippedColumnReason(s)},
                           {"can_be_chosen", s.choosable}});
    doc["skipped_columns"] = skipped;

    // The two arrays that grow with the bank stand as null in the document
    // and are written a row at a time in their place.
    doc["pairs"] = nullptr;
    doc["posterior_means"] = nullptr;

    // In item order, because the definiteness check refers to items by index and the file gives
    // their names.
    std::vector<std::string> names;
    for (const import::Item& item : items.items)
        names.push_back(item.name);
    json pulling = json::array();
    for (const diagnostics::PullingPair& p : check.pulling)
        pulling.push_back({{"item1", names[p.first]}, {"item2", names[p.second]}, {"share", p.share}});
    json covered = json::array(), leftOut = json::array();
    for (std::size_t i : check.covered)
        covered.push_back(names[i]);
    for (std::size_t i : check.leftOut)
        leftOut.push_back(names[i]);
    doc["definiteness"] = {{"smallest_eigenvalue", jsonNumber(check.smallestEigenvalue)},
                           {"positive_definite", check.positiveDefinite},
                           {"pairs_without_estimate", check.missingPairs},
                           {"items_checked", covered},
                           {"items_left_out", leftOut},
                           {"pulling_pairs", pulling},
                           {"text", texts::definitenessText(check, names)}};
    doc["cancelled"] = run.cancelled;
    doc["seconds"] = run.seconds;

    // Everything except the two long arrays is held as one text, with null at their places; the
    // steps below copy it in stretches around those places.
    const std::string text = doc.dump(2) + "\n";
    Pieces out(sink);
    std::size_t from = 0;
    const auto rowsInPlace = [&](const char* key, std::size_t count, const std::function<json(std::size_t)>& row) {
        // Only the document's own keys start a line with two spaces and a quote.
        const std::string stand = std::string("\n  \"") + key + "\": null";
        // Ends on the n of null: the match's start plus its length, less the four letters. The key
        // must already stand as null in doc. The search begins at `from`, so keys have to be asked
        // for in the order they are printed.
        const std::size_t at = text.find(stand, from) + stand.size() - 4;
        out.add(std::string_view(text).substr(from, at - from));
        writeRows(out, count, row);
        // Skips the four letters of null, so the next stretch starts just after the value that was
        // replaced.
        from = at + 4;
    };
    // This order is required: the library's default objects print their keys sorted, which puts
    // "pairs" ahead of "posterior_means" whatever the order of assignment above.
    rowsInPlace("pairs", run.pairs.size(), [&](std::size_t k) { return pairRow(items, run.pairs[k], words); });
    rowsInPlace("posterior_means", n, [&](std::size_t i) { return meansRow(run, i, n); });
    // The rest of the document after the second array, with the closing brace and final line
    // break.
    out.add(std::string_view(text).substr(from));
    return out.finish();
}

std::string matrixJson(const import::ItemSet& items, const MatrixRun& run, const diagnostics::DefinitenessCheck& check,
                       const RunSettings& settings, const WarningWords& words)
{
    return wholeText([&](const TextSink& out) { return writeMatrixJson(out, items, run, check, settings, words); });
}

}  // namespace matrix
