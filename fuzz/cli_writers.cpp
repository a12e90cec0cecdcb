// Synthetic results of any shape (NaN, infinities, subnormals, names of any
// bytes, any counts, diagnostics with figures left undefined): the summary must always be valid JSON that parses back
// with every finite number exact and every other one null; the draws CSV
// must have one row per state with every finite value read back exactly.
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cli/draws_csv.h"
#include "texts/summary_json.h"
#include "fuzz_bytes.h"

namespace {

// Ends the process through abort, which the fuzzer records as a crash together with the input.
// Since it does not return, the code after a failed test may rely on the condition having held.
[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

using fuzzsupport::Bytes;

// JSON has no notation for NaN or the infinities, so null stands for each of them. Finite values
// are compared with ==, which demands the exact double but lets 0.0 and -0.0 pass as equal.
void sameNumber(const nlohmann::json& j, double v)
{
    if (!std::isfinite(v)) {
        if (!j.is_null())
            broken("a number that is not finite is not null");
        return;
    }
    if (!j.is_number())
        broken("a finite number is not a number");
    const double back = j.get<double>();
    if (!(back == v))
        broken("a number did not come back exactly");
}

// Parses the summary back and compares a selection of its entries with the record. The parsed
// value is const, so looking up a key cannot insert a null that would then pass for a number that
// is not finite.
void checkSummary(const engine::PairRecord& r, const texts::SummaryHead& head)
{
    const std::string text = texts::summaryJson(r, head);
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested before any lookup.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded())
        broken("the summary is not valid JSON");
    sameNumber(j["data"]["pearson_r"], r.data.pearsonR);
    for (std::size_t i = 0; i < r.data.Cx.size(); ++i)
        sameNumber(j["data"]["thresholds"]["x"][i], r.data.Cx[i]);
    sameNumber(j["posterior"]["mean"], r.posterior.mean);
    sameNumber(j["posterior"]["interval_95"]["upper"], r.posterior.upper95);
    // Comes before the loop below, which indexes the parsed passes by the record's own count.
    if (j["tuning"]["cycles"].size() != r.tuning.size() || j["passes"].size() != r.passes.size())
        broken("a list lost entries");
    for (std::size_t i = 0; i < r.passes.size(); ++i)
        sameNumber(j["passes"][i]["rho_map"], r.passes[i].rhoMap);
    if (j["data"]["N"].get<std::int64_t>() != r.data.N)
        broken("N changed");
    if (!r.diagnostics) {
        // empty() holds for null as well as for an empty object or list.
        if (!j["diagnostics"].empty())
            broken("diagnostics without figures");
        return;
    }
    const auto& d = *r.diagnostics;
    const nlohmann::json& jd = j["diagnostics"];
    // Null is right in two cases: the figure is undefined, or it is defined but not finite, which
    // sameNumber settles.
    auto sameFigure = [&jd](const char* key, const std::optional<double>& v) {
        if (!v) {
            if (!jd[key].is_null())
                broken("an undefined figure is not null");
            return;
        }
        sameNumber(jd[key], *v);
    };
    sameFigure("rhat", d.rhat);
    sameFigure("ess_tail", d.essTail);
    sameFigure("mcse_q97.5", d.mcseQ975);
    sameFigure("p_value", d.fit.pValue);
    sameNumber(jd["g2"], d.fit.g2);
    if (jd["warnings"].size() != d.warnings.size() || jd["chain_means"].size() != d.chains.size())
        broken("a diagnostics list lost entries");
    for (const auto& w : jd["warnings"])
        if (!w["text"].is_string() || w["text"].get<std::string>().empty())
            broken("a warning without its sentence");
}

// Walks the CSV lines and the chains' states in step: chain and inChain point at the state the
// next row must show.
void checkDraws(const std::vector<engine::MainChainFacts>& chains)
{
    const std::string csv = cli::drawsCsv(chains);
    std::size_t rows = 0;
    for (const auto& c : chains)
        rows += c.states.size();
    std::size_t lines = 0;
    std::size_t start = 0;
    std::size_t chain = 0;
    std::size_t inChain = 0;
    // A line counts only once its newline is found. The continue for the heading line still runs
    // the step expression, so that line is counted too.
    for (std::size_t end; (end = csv.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
        if (lines == 0)
            continue;
        // A loop rather than a single test, because chains may be empty. With 2, 0 and 1 states,
        // the third row moves past the first chain and the empty second one to the third.
        while (chain < chains.size() && inChain == chains[chain].states.size()) {
            ++chain;
            inChain = 0;
        }
        if (chain == chains.size())
            broken("more rows than states");
        const std::string line = csv.substr(start, end - start);
        // The value is the last field. In a line without a comma rfind gives npos, and adding 1
        // wraps to 0, so the whole line is taken.
        const std::string value = line.substr(line.rfind(',') + 1);
        const double v = chains[chain].states[inChain++];
        if (std::isfinite(v)) {
            double back = 0.0;
            const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), back);
            // from_chars stops at the first character it cannot use, so the end pointer is
            // compared too: "1.5x" would otherwise pass as 1.5.
            if (ec != std::errc() || p != value.data() + value.size() || !(back == v))
                broken("a draw did not come back exactly");
        } else if (value != "NaN" && value != "Inf" && value != "-Inf") {
            broken("a draw that is not finite is not NaN, Inf or -Inf");
        }
    }
    // Catches missing rows and text after the last newline. Three states need four lines, the
    // heading included.
    if (start != csv.size() || lines != rows + 1)
        broken("the rows do not match the states");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    engine::PairRecord r;
    texts::SummaryHead head;
    head.programVersion = in.text(0, 23);
    head.inputPath = in.text(0, 23);
    // Counts may be negative and need not agree with the lists: Kx is read independently of the
    // length of Cx.
    r.data.N = in.count();
    r.data.Kx = in.count();
    r.data.Ky = in.count();
    r.data.firstName = in.text(0, 23);
    r.data.secondName = in.text(0, 23);
    r.data.pearsonR = in.number();
    r.data.cumx = in.numbers(6);
    r.data.cumy = in.numbers(6);
    r.data.Cx = in.numbers(6);
    r.data.Cy = in.numbers(6);
    for (int i = in.byte() % 4; i > 0; --i)
        r.tuning.push_back({in.count(), in.number(), in.number(), in.count(), in.count()});
    r.mainStart = in.number();
    r.mainProposalSd = in.number();
    for (int c = in.byte() % 5; c > 0; --c) {
        std::vector<double> states = in.numbers(40);
        const std::int32_t accepted = in.count();
        // A braced list is evaluated from left to right, so the size is taken before the states
        // are moved away.
        r.chains.push_back({static_cast<std::int32_t>(states.size()), accepted, std::move(states)});
    }
    r.posterior = {in.count(), in.number(), in.number(), in.number(), in.number(), in.number(), in.number()};
    for (int i = in.byte() % 4; i > 0; --i)
        r.passes.push_back({in.number(), in.number()});
    if (in.byte() % 2) {
        // Figures defined or not, any numbers, warnings of every kind.
        diagnostics::Diagnostics d;
        // A byte divisible by 3 means undefined, and so does an input that has run out, as it
        // reads as zero. Any other byte is followed by the number's eight bytes.
        const auto maybe = [&in]() -> std::optional<double> {
            if (in.byte() % 3 == 0)
                return std::nullopt;
            return in.number();
        };
        d.rhat = maybe();
        d.essBulk = maybe();
        d.essTail = maybe();
        d.mcseMean = maybe();
        d.mcseQ025 = maybe();
        d.mcseQ975 = maybe();
        d.sd = maybe();
        d.mean = in.number();
        if (in.byte() % 2)
            d.hpd = diagnostics::Interval{in.number(), in.number()};
        for (int c = in.byte() % 5; c > 0; --c)
            d.chains.push_back({maybe(), in.number()});
        d.fit.estimate = in.number();
        d.fit.atBoundary = in.byte() % 2;
        d.fit.se = maybe();
        d.fit.g2 = in.number();
        d.fit.df = in.count();
        d.fit.pValue = maybe();
        for (int i = in.byte() % 4; i > 0; --i) {
            // The remainder keeps the cast within 0 to 6; a byte of 9 gives kind 2.
            d.warnings.push_back({static_cast<diagnostics::WarningKind>(in.byte() % 7), in.number(),
                                  in.number(), in.count()});
            if (d.warnings.back().kind == diagnostics::WarningKind::ExpectedCountsLow)
                d.warnings.back().smallest = in.number();
        }
        d.chainDepthLimitHits = in.count();
        r.diagnostics = d;
    }
    checkSummary(r, head);
    checkDraws(r.chains);
    return 0;
}
