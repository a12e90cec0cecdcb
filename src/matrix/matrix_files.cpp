#include "matrix/matrix_files.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

#include "matrix/pair_analysis.h"
#include "import/decimal_text.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"

namespace matrix {

namespace {

using nlohmann::json;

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

std::string whole(const std::optional<double>& v)
{
    return written(v) ? import::decimalText(static_cast<std::int64_t>(*v)) : std::string();
}

json jsonNumber(const std::optional<double>& v) { return written(v) ? json(*v) : json(nullptr); }

std::string messageOf(const PairResult& p, const WarningWords& words)
{
    if (p.status != PairStatus::estimated || !words)
        return p.message;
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

std::vector<Figure> figures(const PairFigures& f)
{
    return {{"mean", f.mean, false},       {"sd", f.sd, false},           {"q2.5", f.q025, false},
            {"q25", f.q25, false},         {"q50", f.q50, false},         {"q75", f.q75, false},
            {"q97.5", f.q975, false},      {"hpd_lower", f.hpdLower, false}, {"hpd_upper", f.hpdUpper, false},
            {"map", f.map, false},         {"rhat", f.rhat, false},       {"ess_bulk", f.essBulk, false},
            {"ess_tail", f.essTail, false}, {"ml_estimate", f.mlEstimate, false}, {"ml_se", f.mlSe, false},
            {"g2", f.g2, false},           {"df", f.df, true},            {"p_value", f.pValue, false}};
}

std::optional<double> meanOf(const MatrixRun& run, std::size_t i, std::size_t j, std::size_t n)
{
    if (i == j)
        return 1.0;
    const PairResult& p = run.pairs[pairIndex(std::min(i, j), std::max(i, j), n)];
    if (p.status != PairStatus::estimated)
        return std::nullopt;
    return p.figures.mean;
}

}  // namespace

std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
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

std::string pairsCsv(const import::ItemSet& items, const MatrixRun& run, const WarningWords& words)
{
    std::string out;
    for (std::size_t k = 0; k < pairColumns().size(); ++k)
        out += (k ? "," : "") + pairColumns()[k];
    out += "\n";
    for (const PairResult& p : run.pairs) {
        std::vector<std::string> fields = {csvField(items.items[p.first].name), csvField(items.items[p.second].name),
                                           import::decimalText(p.N), import::decimalText(p.Kx),
                                           import::decimalText(p.Ky)};
        for (const Figure& f : figures(p.figures))
            fields.push_back(f.whole ? whole(f.value) : number(f.value));
        fields.push_back(csvField(statusName(p.status)));
        fields.push_back(csvField(messageOf(p, words)));
        fields.push_back(engine::methodName(p.method));
        appendRow(out, fields);
    }
    return out;
}

std::string meansCsv(const import::ItemSet& items, const MatrixRun& run)
{
    const std::size_t n = items.items.size();
    std::string out;
    std::vector<std::string> header{std::string()};
    for (std::size_t j = 0; j < n; ++j)
        header.push_back(csvField(items.items[j].name));
    appendRow(out, header);
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<std::string> row{csvField(items.items[i].name)};
        for (std::size_t j = 0; j < n; ++j)
            row.push_back(number(meanOf(run, i, j, n)));
        appendRow(out, row);
    }
    return out;
}

std::string matrixJson(const import::ItemSet& items, const MatrixRun& run, const DefinitenessCheck& check,
                       const RunSettings& settings, const WarningWords& words)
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
        skipped.push_back({{"name", s.name}, {"column", s.column + 1}, {"reason", s.reason}, {"can_be_chosen", s.choosable}});
    doc["skipped_columns"] = skipped;

    json pairs = json::array();
    for (const PairResult& p : run.pairs) {
        json row = {{"item1", items.items[p.first].name}, {"item2", items.items[p.second].name},
                    {"n", p.N}, {"Kx", p.Kx}, {"Ky", p.Ky}};
        for (const Figure& f : figures(p.figures))
            row[f.name] = f.whole && written(f.value) ? json(static_cast<std::int64_t>(*f.value))
                                                       : jsonNumber(f.value);
        row["status"] = statusName(p.status);
        row["message"] = messageOf(p, words);
        row["method"] = engine::methodName(p.method);
        pairs.push_back(row);
    }
    doc["pairs"] = pairs;

    json means = json::array();
    for (std::size_t i = 0; i < n; ++i) {
        json row = json::array();
        for (std::size_t j = 0; j < n; ++j)
            row.push_back(jsonNumber(meanOf(run, i, j, n)));
        means.push_back(row);
    }
    doc["posterior_means"] = means;

    std::vector<std::string> names;
    for (const import::Item& item : items.items)
        names.push_back(item.name);
    json pulling = json::array();
    for (const PullingPair& p : check.pulling)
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
                           {"text", describeDefiniteness(check, names)}};
    doc["cancelled"] = run.cancelled;
    doc["seconds"] = run.seconds;
    return doc.dump(2) + "\n";
}

}  // namespace matrix
