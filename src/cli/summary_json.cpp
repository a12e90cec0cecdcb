/*
 * Builds the JSON summary of a run from its AnalysisRecord and returns it as text ending in a
 * newline. summaryJson sets the top-level keys one after another and fills the nested ones from
 * small helpers, each of which turns one part of the record into a JSON value. Real-valued figures
 * go through number() or figure(), so one that is missing or not finite becomes null while its key
 * stays. The method decides which keys appear: tuning, chains and passes for MCMC, rho_map
 * otherwise.
 */
#include "cli/summary_json.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "texts/diagnostics_text.h"

namespace cli {

namespace {

// Ordered, so that the keys stand in the order a reader expects them.
using json = nlohmann::ordered_json;

// JSON has no spelling for NaN or infinity, so both become null.
json number(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

json numbers(const std::vector<double>& values)
{
    // Starts as an explicit array, because a default-constructed value is null and an empty input
    // would then be written as null instead of [].
    json list = json::array();
    for (double v : values)
        list.push_back(number(v));
    return list;
}

// 45 accepted of 100 iterations give 0.45. Without iterations the result is NaN, which number() in
// the callers turns into null, so no division by zero takes place.
double rate(std::int32_t accepted, std::int32_t iterations)
{
    return iterations > 0 ? static_cast<double>(accepted) / static_cast<double>(iterations)
                          : std::nan("");
}

json dataPart(const DataFacts& d)
{
    return {
        {"N", d.N},
        {"Kx", d.Kx},
        {"Ky", d.Ky},
        {"names", json::array({d.firstName, d.secondName})},
        {"pearson_r", number(d.pearsonR)},
        {"cumulative_proportions", {{"x", numbers(d.cumx)}, {"y", numbers(d.cumy)}}},
        {"thresholds", {{"x", numbers(d.Cx)}, {"y", numbers(d.Cy)}}},
    };
}

json tuningPart(const AnalysisRecord& r)
{
    json cycles = json::array();
    for (const TuningCycle& c : r.tuning)
        cycles.push_back({
            {"cycle", c.cycle},
            {"start", number(c.start)},
            {"proposal_sd", number(c.proposalSd)},
            {"iterations", c.iterations},
            {"accepted", c.accepted},
            {"acceptance_rate", number(rate(c.accepted, c.iterations))},
        });
    // The main run's start and proposal deviation come from their own fields, not from the last
    // cycle, so they are written even when the cycles array is empty.
    return {{"cycles", cycles},
            {"main_start", number(r.mainStart)},
            {"main_proposal_sd", number(r.mainProposalSd)}};
}

json chainsPart(const std::vector<ChainRecord>& chains)
{
    json list = json::array();
    for (std::size_t c = 0; c < chains.size(); ++c) {
        // The iterations are counted from the stored states: 2000 states with 900 accepted give a
        // rate of 0.45. A change to which states are stored would change this rate too.
        const auto iterations = static_cast<std::int32_t>(chains[c].states.size());
        list.push_back({
            {"chain", c + 1},
            {"iterations", iterations},
            {"accepted", chains[c].accepted},
            {"acceptance_rate", number(rate(chains[c].accepted, iterations))},
        });
    }
    return list;
}

json posteriorPart(const PosteriorFacts& p)
{
    return {
        {"draws", p.draws},
        {"mean", number(p.mean)},
        {"quartiles", {{"q1", number(p.Q1)}, {"median", number(p.Med)}, {"q3", number(p.Q3)}}},
        {"interval_95", {{"lower", number(p.lower95)}, {"upper", number(p.upper95)}}},
    };
}

json passesPart(const std::vector<PassFacts>& passes)
{
    json list = json::array();
    for (const PassFacts& p : passes)
        list.push_back({{"kw", number(p.kw)}, {"rho_map", number(p.rhoMap)}});
    return list;
}

// An empty optional and a value that is not finite look the same in the file: both are null.
json figure(const std::optional<double>& v) { return v ? number(*v) : json(nullptr); }

// A record without diagnostics gives an empty object, so the "diagnostics" key is present either
// way and a reader must look inside it.
json diagnosticsPart(const std::optional<engine::diagnostics::Diagnostics>& diagnostics)
{
    if (!diagnostics)
        return json::object();
    const engine::diagnostics::Diagnostics& d = *diagnostics;
    // The warning texts use default-constructed symbols, not ones taken from the record.
    const platform::RegionalSymbols plain;
    json means = json::array();
    for (const auto& c : d.chains)
        means.push_back(number(c.mean));
    json warnings = json::array();
    for (const auto& w : d.warnings) {
        json one = {{"kind", texts::warningKindName(w.kind)}, {"value", number(w.value)}, {"limit", number(w.limit)}};
        // Only this kind carries a chain number; for the other kinds the key is absent, not null.
        if (w.kind == engine::diagnostics::WarningKind::AcceptanceOutOfRange)
            one["chain"] = w.chain;
        one["text"] = texts::warningText(w, plain);
        warnings.push_back(one);
    }
    return {
        {"rhat", figure(d.rhat)},
        {"ess_bulk", figure(d.essBulk)},
        {"ess_tail", figure(d.essTail)},
        {"mcse_mean", figure(d.mcseMean)},
        {"mcse_q2.5", figure(d.mcseQ025)},
        {"mcse_q97.5", figure(d.mcseQ975)},
        {"sd", figure(d.sd)},
        {"hpd_lower", d.hpd ? number(d.hpd->lower) : json(nullptr)},
        {"hpd_upper", d.hpd ? number(d.hpd->upper) : json(nullptr)},
        {"ml_estimate", number(d.fit.estimate)},
        {"ml_se", figure(d.fit.se)},
        {"ml_at_boundary", d.fit.atBoundary},
        {"g2", number(d.fit.g2)},
        {"df", d.fit.df},
        {"p_value", figure(d.fit.pValue)},
        {"smallest_expected_count", number(d.fit.smallestExpected)},
        {"depth_limit_hits", {{"ml_table", d.fit.depthLimitHits}, {"chains", d.chainDepthLimitHits}}},
        {"chain_means", means},
        {"warnings", warnings},
    };
}

}  // namespace

std::string summaryJson(const AnalysisRecord& record)
{
    // The document begins as null and becomes an object at the first key. Keys keep their order of
    // insertion, so moving a statement below moves its key in the file.
    json doc;
    doc["format"] = "polychoric-bayes summary";
    doc["format_version"] = 1;
    doc["program"] = {{"name", "polychoric-bayes"}, {"version", record.programVersion}};
    doc["input"] = record.inputPath;
    // Only a seed of the user's own: without one the file stays as it was.
    if (record.seed)
        doc["seed"] = *record.seed;
    doc["method"] = engine::methodName(record.method);
    doc["data"] = dataPart(record.data);
    // The exact method has no tuning, no chains to accept proposals and no
    // drawing passes; its MAP is the posterior's mode.
    if (record.method == engine::Method::mcmc) {
        doc["tuning"] = tuningPart(record);
        doc["chains"] = chainsPart(record.chains);
    }
    doc["posterior"] = posteriorPart(record.posterior);
    if (record.method == engine::Method::mcmc)
        doc["passes"] = passesPart(record.passes);
    else
        doc["rho_map"] = record.exactMap ? number(*record.exactMap) : json(nullptr);
    doc["diagnostics"] = diagnosticsPart(record.diagnostics);
    // Indents by two spaces and leaves non-ASCII characters unescaped. With the replace handler,
    // bytes that are not valid UTF-8, as a file path may hold, become U+FFFD; the default handler
    // would throw and lose the whole summary.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace cli
