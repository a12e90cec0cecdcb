/*
 * Builds two JSON documents from one pair's record, using the same part builders so that shared
 * keys cannot drift apart. Each part function returns a finished value, and the public functions
 * place these in order, which the ordered JSON type keeps. The method decides which parts appear:
 * tuning, chains and passes for mcmc, or rho_map in place of passes otherwise. Doubles pass
 * through one helper that turns non-finite values into null.
 */
#include "texts/summary_json.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "texts/diagnostics_text.h"
#include "texts/estimation_text.h"
#include "texts/refusal_text.h"

namespace texts {

namespace {

// Ordered, so that the keys stand in the order a reader expects them.
using json = nlohmann::ordered_json;

// JSON has no notation for NaN or infinity, so such a value is written as null explicitly.
json number(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }
// An absent value and a non-finite one both come out as null, and a reader cannot tell them apart.
json figure(const std::optional<double>& v) { return v ? number(*v) : json(nullptr); }

json numbers(const std::vector<double>& values)
{
    // A default json value is null, so starting from an array makes an empty vector come out as
    // [].
    json list = json::array();
    for (double v : values)
        list.push_back(number(v));
    // Non-finite entries stay in place as null, so positions in the list still match those in the
    // vector.
    return list;
}

double rate(std::int32_t accepted, std::int32_t iterations)
{
    // The casts prevent integer division: 30 accepted of 120 gives 0.25, not 0. With no iterations
    // the result is NaN, which number() then writes as null.
    return iterations > 0 ? static_cast<double>(accepted) / static_cast<double>(iterations) : std::nan("");
}

const char* endName(engine::PairEnd end)
{
    // Without a default label, compilers can warn when an enumerator has no case. The return after
    // the switch covers a value outside the enumerators.
    switch (end) {
    case engine::PairEnd::completed: return "completed";
    case engine::PairEnd::refused: return "refused";
    case engine::PairEnd::failed: return "failed";
    case engine::PairEnd::cancelled: return "cancelled";
    }
    return "cancelled";
}

json dataPart(const engine::PairDataFacts& d)
{
    // Each inner list is a string key with a value, which makes the library build an object rather
    // than an array. A key added here must keep that shape.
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

json tuningPart(const engine::PairRecord& r)
{
    json cycles = json::array();
    for (const engine::TuningCycleFacts& c : r.tuning)
        cycles.push_back({
            {"cycle", c.cycle},
            {"start", number(c.start)},
            {"proposal_sd", number(c.proposalSd)},
            {"iterations", c.iterations},
            {"accepted", c.accepted},
            {"acceptance_rate", number(rate(c.accepted, c.iterations))},
        });
    // The main run's start and proposal width stand beside the cycles, not among them, since they
    // belong to no single cycle.
    return {{"cycles", cycles}, {"main_start", number(r.mainStart)}, {"main_proposal_sd", number(r.mainProposalSd)}};
}

json chainsPart(const std::vector<engine::MainChainFacts>& chains)
{
    json list = json::array();
    // Chains are numbered from 1 in the output, so chains[0] is written as chain 1.
    for (std::size_t c = 0; c < chains.size(); ++c)
        list.push_back({
            {"chain", c + 1},
            {"iterations", chains[c].iterations},
            {"accepted", chains[c].accepted},
            {"acceptance_rate", number(rate(chains[c].accepted, chains[c].iterations))},
        });
    return list;
}

json posteriorPart(const engine::PosteriorFigures& p)
{
    return {
        {"draws", p.draws},
        {"mean", number(p.mean)},
        {"quartiles", {{"q1", number(p.Q1)}, {"median", number(p.Med)}, {"q3", number(p.Q3)}}},
        {"interval_95", {{"lower", number(p.lower95)}, {"upper", number(p.upper95)}}},
    };
}

json passesPart(const std::vector<engine::PassFigures>& passes)
{
    json list = json::array();
    for (const engine::PassFigures& p : passes)
        list.push_back({{"kw", number(p.kw)}, {"rho_map", number(p.rhoMap)}});
    return list;
}

json diagnosticsPart(const std::optional<diagnostics::Diagnostics>& diagnostics)
{
    // Missing diagnostics give an empty object, so the key stays in the document but its inner
    // keys do not.
    if (!diagnostics)
        return json::object();
    const diagnostics::Diagnostics& d = *diagnostics;
    // Default symbols, not the user's, keep the warning texts the same whatever the regional
    // settings are.
    const platform::RegionalSymbols plain;
    json means = json::array();
    for (const auto& c : d.chains)
        means.push_back(number(c.mean));
    json warnings = json::array();
    for (const auto& w : d.warnings) {
        // A kind without figures writes 0 for them, as the summary always has.
        json one = {{"kind", warningKindName(w.kind)},
                    {"value", number(w.value.value_or(0.0))},
                    {"limit", number(w.limit.value_or(0.0))}};
        // The key is left out, not set to null, when the warning is about no single chain.
        if (w.chain)
            one["chain"] = *w.chain;
        // Keys keep the order of insertion, so adding the text after the optional chain leaves it
        // last.
        one["text"] = warningText(w, plain);
        warnings.push_back(one);
    }
    // Optional figures go through figure() and plain doubles through number(). The interval's two
    // ends come from one optional, so when it is absent both are null.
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

std::string summaryJson(const engine::PairRecord& record, const SummaryHead& head)
{
    // The value starts as null and becomes an object at the first key assignment. The order of the
    // assignments below is the order of the keys in the file.
    json doc;
    doc["format"] = "polychoric-bayes summary";
    doc["format_version"] = 1;
    doc["program"] = {{"name", "polychoric-bayes"}, {"version", head.programVersion}};
    doc["input"] = head.inputPath;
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
        doc["rho_map"] = figure(record.exactMode);
    doc["diagnostics"] = diagnosticsPart(record.diagnostics);
    // The replace handler matters because dump throws on invalid UTF-8 by default, and paths or
    // names may hold such bytes. The arguments before it indent by two spaces and leave non-ASCII
    // characters unescaped.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// The data, posterior and diagnostics are written whatever the status is, so for a pair that did
// not complete they show just what the record holds.
std::string pairJson(const engine::PairRecord& r)
{
    json doc;
    doc["status"] = endName(r.end);
    // A failure takes precedence over a refusal, and with neither the message is an empty string.
    // Its numbers follow the user's regional symbols, unlike the warning texts and summary lines.
    doc["message"] = r.failure   ? failureLine(*r.failure, platform::userSymbols())
                     : r.refusal ? refusalLine(*r.refusal, platform::userSymbols())
                                 : std::string();
    doc["method"] = engine::methodName(r.method);
    doc["data"] = dataPart(r.data);
    // As the summary file: the exact method has no tuning, no chains that
    // propose and no drawing passes; its MAP is the posterior's mode.
    const bool chains = r.method == engine::Method::mcmc;
    if (chains) {
        doc["tuning"] = tuningPart(r);
        doc["chains"] = chainsPart(r.chains);
    }
    doc["posterior"] = posteriorPart(r.posterior);
    if (chains)
        doc["passes"] = passesPart(r.passes);
    else
        doc["rho_map"] = r.exactMode ? number(*r.exactMode) : json(nullptr);
    doc["diagnostics"] = diagnosticsPart(r.diagnostics);
    // Starting from an array gives [] when there are no diagnostics, so a reader can loop over the
    // lines without a check.
    json lines = json::array();
    if (r.diagnostics)
        for (const std::string& line : runSummaryLines(*r.diagnostics, r.posterior.lower95, r.posterior.upper95,
                                                       platform::RegionalSymbols{}, r.method))
            lines.push_back(line);
    doc["summary_lines"] = lines;
    // Only a seed of the user's own, as the summary file records it.
    if (r.seed)
        doc["seed"] = *r.seed;
    // An indent of -1 selects the compact form. Line breaks inside strings are escaped, so the
    // document stays on one line, and no line feed is added at the end.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace texts
