// What the R functions call: one pair and a matrix from columns that the R
// code has taken apart (name, numbers with NA for a missing answer, texts
// where a cell is text, value labels). The engine works on threads of its
// own; R's thread polls for an interrupt and draws the progress bar, and is
// the only one that ever calls R.
#include <Rcpp.h>
#include <R_ext/Utils.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bindings/exact_curve.h"
#include "bindings/fraction_progress.h"
#include "bindings/pair_json.h"
#include "texts/summary_json.h"
#include "bindings/polled_run.h"
#include "bindings/table_cells.h"
#include "matrix/matrix_files.h"
#include "engine/method.h"
#include "matrix/table_analysis.h"
#include "texts/import_text.h"
#include "texts/joint_text.h"
#include "json_to_r.h"

namespace {

// NULL, or a whole number from 1 to 2^32 - 1 that the R code has checked.
std::optional<std::uint32_t> seedOf(SEXP seed)
{
    // The seed is read as a double because R's integers end at 2^31 - 1: a seed of 4000000000 fits
    // a double and the unsigned result, but no R integer.
    if (Rf_isNull(seed))
        return std::nullopt;
    return static_cast<std::uint32_t>(Rcpp::as<double>(seed));
}

import::RawTable tableOf(const std::string& path, const Rcpp::List& columns)
{
    import::RawTable table;
    table.path = path;
    // Each column is a list whose fields are looked up by name, so these names are a contract with
    // the R code that builds it.
    for (R_xlen_t c = 0; c < columns.size(); ++c) {
        const Rcpp::List column = columns[c];
        import::RawColumn col;
        col.name = Rcpp::as<std::string>(column["name"]);
        const Rcpp::NumericVector numbers = column["numbers"];
        const Rcpp::CharacterVector texts = column["texts"];
        const Rcpp::NumericVector labelValues = column["label_values"];
        const Rcpp::CharacterVector labelNames = column["label_names"];
        for (R_xlen_t r = 0; r < numbers.size(); ++r) {
            // A vector of length zero means that the column has no texts, so the size is tested
            // before an element is read. An NA text falls back to the number of the same row.
            if (texts.size() > 0 && STRING_ELT(texts, r) != NA_STRING)
                col.cells.push_back(bindings::textCell(Rcpp::as<std::string>(texts[r])));
            else
                col.cells.push_back(bindings::numberCell(numbers[r]));
        }
        // Label values and label names are parallel vectors: entry k of one belongs to entry k of
        // the other.
        for (R_xlen_t k = 0; k < labelValues.size(); ++k)
            col.labels.push_back({labelValues[k], Rcpp::as<std::string>(labelNames[k])});
        // The R code says whether the column holds dates, since the bare numbers do not show it.
        col.dateVariable = Rcpp::as<bool>(column["dates"]);
        table.rows = static_cast<std::int64_t>(col.cells.size());
        table.columns.push_back(std::move(col));
    }
    return table;
}

// The unused pointer is there because R_ToplevelExec takes a function with this signature.
void checkInterrupt(void*) { R_CheckUserInterrupt(); }

// R_CheckUserInterrupt jumps out on an interrupt; run at top level, the jump
// only ends that call and tells us.
bool interruptPending() { return R_ToplevelExec(checkInterrupt, nullptr) == FALSE; }

// Runs the work to its end or to an interrupt while this thread polls. At each poll the R function
// in progress, if there is one, is called with the current fraction, so fraction must be fit to be
// called while the work is still writing its progress.
template <class Work>
void runPolled(Work&& work, SEXP progress, const std::function<double()>& fraction)
{
    // NULL for progress means no bar; the polling for an interrupt goes on all the same.
    const bool show = !Rf_isNull(progress);
    const auto end = bindings::pollWhileRunning(
        std::forward<Work>(work), interruptPending, [&] {
            if (show) {
                Rcpp::Function callback(progress);
                callback(fraction());
            }
        });
    // Thrown as a C++ exception so that the callers' destructors run first; Rcpp's export wrapper
    // then turns it into an R interrupt.
    if (end == bindings::PollEnd::interrupted)
        throw Rcpp::internal::InterruptedException();
}

// A refusal goes back as an ordinary list with the single element "error", not as an R error, so
// the R code has to look for that element before it uses the result. The text is marked as UTF-8
// so that R shows it rightly in other locales.
Rcpp::List refused(const std::string& message)
{
    return Rcpp::List::create(Rcpp::Named("error") = Rcpp::String(message, CE_UTF8));
}

}  // namespace

// [[Rcpp::export(.engine_pair)]]
Rcpp::List enginePair(std::string path, Rcpp::List columns, std::string methodName, bool keepDraws, SEXP seed,
                      SEXP progress)
{
    // The R side has checked the name against what the engine offers.
    const engine::Method method = engine::methodNamed(methodName).value();
    const import::RawTable table = tableOf(path, columns);
    // The coding is done before the engine starts, so a refusal returns without a run. The codes
    // are also needed after the run, for the exact curve.
    auto codes = matrix::columnPairCodes(table);
    if (auto* problem = std::get_if<import::ImportProblem>(&codes))
        return refused(texts::importProblemText(*problem));
    // A reference into codes, which must therefore stay alive and unchanged until the curve has
    // been computed.
    const engine::PairCodes& pair = std::get<engine::PairCodes>(codes);
    // Filled by the work and read only after runPolled() has returned normally.
    engine::PairRecord record;
    // The one object both sides use during the run: the engine reports to it while the polling
    // thread reads its fraction.
    bindings::FractionProgress shown;
    runPolled(
        [&](std::stop_token stop) {
            engine::PairRunOptions options;
            options.method = method;
            options.keepDraws = keepDraws;
            options.settings.seed = seedOf(seed);
            record = engine::runPair(pair, options, stop, &shown);
        },
        progress, [&] { return shown.fraction(); });
    SEXP draws = R_NilValue;
    // Declared outside the block because draws is a bare SEXP that does not protect its value from
    // R's garbage collector; chains keeps the matrix alive until the result list is built.
    Rcpp::NumericMatrix chains;
    if (keepDraws && record.end == engine::PairEnd::completed && !record.chains.empty()) {
        const auto length = static_cast<int>(record.chains.front().states.size());
        // One row per draw and one column per chain, with the first chain's length for all: 4
        // chains of 1000 draws give a 1000 by 4 matrix.
        chains = Rcpp::NumericMatrix(length, static_cast<int>(record.chains.size()));
        for (std::size_t c = 0; c < record.chains.size(); ++c)
            for (int i = 0; i < length; ++i)
                chains(i, static_cast<int>(c)) = record.chains[c].states[static_cast<std::size_t>(i)];
        draws = chains;
    }
    // The plot's curve: the first drawing pass of the chains, or the exact density.
    std::optional<engine::PassFigures> curve;
    // The chains' own curve goes first. The exact density is computed only for a completed exact
    // run without passes; in other cases curve stays empty.
    if (!record.passes.empty())
        curve = record.passes.front();
    else if (method == engine::Method::exact && record.end == engine::PairEnd::completed)
        curve = bindings::exactCurve(pair, record);
    // Without a curve both vectors go back with length zero, so the list has the same four
    // elements after each run.
    Rcpp::NumericVector grid, density;
    if (curve) {
        grid = Rcpp::wrap(curve->grid);
        density = Rcpp::wrap(curve->density);
    }
    // The record takes the way over JSON, so its fields come from the same pairJson() that the
    // Python module uses.
    return Rcpp::List::create(Rcpp::Named("record") = jsonToR(texts::pairJson(record)),
                              Rcpp::Named("draws") = draws, Rcpp::Named("grid") = grid,
                              Rcpp::Named("density") = density);
}

// [[Rcpp::export(.engine_matrix)]]
Rcpp::List engineMatrix(std::string path, Rcpp::List columns, std::vector<std::string> items, int jobs,
                        SEXP seed, std::string methodName, SEXP progress)
{
    // The R side has checked the name against what the engine offers.
    const engine::Method method = engine::methodNamed(methodName).value();
    const import::RawTable table = tableOf(path, columns);
    std::variant<matrix::TableAnalysis, import::ImportProblem> result = import::ImportProblem{};
    // Written by the progress callback and read by the polling thread at the same time, hence
    // atomic.
    std::atomic<double> share{0.0};
    runPolled(
        [&](std::stop_token stop) {
            matrix::MatrixSettings settings;
            settings.jobs = jobs;
            settings.keepDraws = false;
            settings.seed = seedOf(seed);
            settings.method = method;
            // The callback turns counts into the bar's fraction: 3 done of 12 stores 0.25.
            result = matrix::analyseTable(table, items, settings, stop, [&](std::size_t done, std::size_t total) {
                share.store(static_cast<double>(done) / static_cast<double>(total));
            }, matrix::NamedUnusable::refuse);
        },
        progress, [&] { return share.load(); });
    if (auto* problem = std::get_if<import::ImportProblem>(&result))
        return refused(texts::importProblemText(*problem));
    // The names of the pair columns travel with the result, so the R code need not keep a list of
    // its own.
    return Rcpp::List::create(
        Rcpp::Named("result") = jsonToR(bindings::matrixJson(std::get<matrix::TableAnalysis>(result),
                                                             "polychoric-bayes " POLYCHORIC_VERSION, jobs, seedOf(seed),
                                                             method)),
        Rcpp::Named("columns") = Rcpp::wrap(matrix::pairColumns()));
}

// [[Rcpp::export(.engine_joint_matrix)]]
Rcpp::List engineJointMatrix(std::string path, Rcpp::List columns, std::vector<std::string> items, int jobs,
                             SEXP seed, SEXP warmup, SEXP sweeps, bool keepDraws)
{
    const import::RawTable table = tableOf(path, columns);
    // The import and the joint model can each refuse; both end in refused() below, and the
    // analysis may be taken from the variant only after both tests.
    std::variant<matrix::JointTableAnalysis, import::ImportProblem, matrix::JointRefusal> result =
        import::ImportProblem{};
    // The joint chains tell no progress; R's thread only waits for an interrupt.
    runPolled(
        [&](std::stop_token stop) {
            joint::JointSettings settings = matrix::defaultJointSettings();
            if (!Rf_isNull(warmup))
                settings.warmup = Rcpp::as<int>(warmup);
            if (!Rf_isNull(sweeps))
                settings.kept = Rcpp::as<int>(sweeps);
            settings.jobs = jobs;
            settings.seed = seedOf(seed);
            result = matrix::analyseTableJointly(table, items, settings, stop, matrix::NamedUnusable::refuse);
        },
        R_NilValue, [] { return 0.0; });
    if (auto* problem = std::get_if<import::ImportProblem>(&result))
        return refused(texts::importProblemText(*problem));
    if (auto* refusal = std::get_if<matrix::JointRefusal>(&result))
        return refused(texts::jointRefusalText(refusal->file, refusal->why));
    const auto& analysis = std::get<matrix::JointTableAnalysis>(result);
    // The kept sweeps as posterior's draws_array has them: sweep, chain, element.
    SEXP draws = R_NilValue;
    const std::vector<joint::JointChain>& chains = analysis.run.chains.chains;
    if (keepDraws && !chains.empty()) {
        const std::size_t elements = analysis.run.run.pairs.size();
        // rho holds the elements of one sweep after another, so its length divided by the elements
        // is the number of sweeps. Without pairs the count is set to 0, not divided.
        const std::size_t kept = elements > 0 ? chains.front().rho.size() / elements : 0;
        Rcpp::NumericVector array(static_cast<R_xlen_t>(kept * chains.size() * elements));
        // R stores the first index as the fastest, so the values must be rearranged, not copied in
        // one run. With 1000 sweeps, 4 chains and 3 elements, sweep 5 of chain 1 for element 2
        // (all from zero) moves from rho[5 * 3 + 2] = rho[17] to 5 + 1000 * (1 + 4 * 2) = 9005.
        for (std::size_t c = 0; c < chains.size(); ++c)
            for (std::size_t s = 0; s < kept; ++s)
                for (std::size_t e = 0; e < elements; ++e)
                    array[static_cast<R_xlen_t>(s + kept * (c + chains.size() * e))] = chains[c].rho[s * elements + e];
        // The product of the three dimensions must equal the vector's length, or R rejects the
        // attribute. Their order must match the index formula above.
        array.attr("dim") = Rcpp::IntegerVector::create(static_cast<int>(kept), static_cast<int>(chains.size()),
                                                        static_cast<int>(elements));
        draws = array;
    }
    return Rcpp::List::create(
        Rcpp::Named("result") = jsonToR(bindings::jointMatrixJson(analysis, "polychoric-bayes " POLYCHORIC_VERSION, jobs,
                                                                  seedOf(seed))),
        Rcpp::Named("columns") = Rcpp::wrap(matrix::pairColumns()), Rcpp::Named("draws") = draws);
}

// [[Rcpp::export(.default_sweeps)]]
Rcpp::IntegerVector defaultSweeps()
{
    // Taken from the settings that engineJointMatrix() starts from, so R reports the lengths that
    // a NULL for warmup or sweeps leads to.
    const joint::JointSettings settings = matrix::defaultJointSettings();
    return Rcpp::IntegerVector::create(Rcpp::Named("warmup") = settings.warmup, Rcpp::Named("sweeps") = settings.kept);
}

// [[Rcpp::export(.read_json)]]
SEXP readJson(std::string text) { return jsonToR(text); }
