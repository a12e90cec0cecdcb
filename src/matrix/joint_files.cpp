/*
 * Writes a joint run out as text: the matrix's JSON with its settings and posteriors amended, and
 * a long table of the draws. The JSON is parsed, changed in place and written again, so whatever
 * is not named here passes through. The table relies on the sampler's element order, (0,1), (0,2)
 * ... (1,2) ..., to match draws to item names.
 */
#include "matrix/joint_files.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "matrix/matrix_files.h"
#include "import/decimal_text.h"

namespace matrix {

namespace {

using nlohmann::json;

// JSON has no NaN or infinity, so a figure that is absent and one that is not finite both become
// null.
json optionalNumber(const std::optional<double>& v) { return v && std::isfinite(*v) ? json(*v) : json(nullptr); }

json posteriorJson(const std::optional<ScalarPosterior>& p)
{
    // A posterior that was never computed, as after a cancelled run, is a null in place of the
    // whole object, so the key is there either way.
    if (!p)
        return nullptr;
    return {{"mean", p->mean},          {"sd", optionalNumber(p->sd)},     {"q2.5", p->q025},
            {"q50", p->q50},            {"q97.5", p->q975},                {"rhat", optionalNumber(p->rhat)},
            {"ess_bulk", optionalNumber(p->essBulk)}, {"ess_tail", optionalNumber(p->essTail)}};
}

}  // namespace

std::string jointJson(const std::string& matrixJsonText, const JointMatrixRun& run)
{
    // Text that is not valid JSON throws here, before anything is changed.
    json doc = json::parse(matrixJsonText);
    json& settings = doc["settings"];
    // The pairwise chains' lengths and bandwidth do not apply here.
    settings.erase("iterations_per_chain");
    // Erasing a key that is not there does nothing, so the input need not hold all three.
    settings.erase("tuning_iterations_per_cycle");
    settings.erase("map_bandwidth");
    settings["model"] = "joint";
    // "mcmc" says, as in the pairwise files, that chains ran; the sampler
    // says which, since they are not the one-pair chains.
    settings["method"] = "mcmc";
    settings["sampler"] = "data augmentation: each sweep draws every latent value from its truncated normal, "
                          "then takes Metropolis steps on each element of R";
    settings["chains"] = run.settings.chains;
    settings["warmup_sweeps_per_chain"] = run.settings.warmup;
    settings["kept_sweeps_per_chain"] = run.settings.kept;
    settings["correlation_passes_per_sweep"] = run.settings.passes;
    settings["missing_values"] = "augmented, missing at random";
    settings["prior"] = "marginally uniform (inverse-Wishart(p + 1, I) scaled to a correlation matrix)";
    settings["thresholds"] = "two-step, from each item's observed answers";
    doc["smallest_eigenvalue_posterior"] = posteriorJson(run.smallestEigenvalue);
    doc["ordinal_alpha_posterior"] = posteriorJson(run.alpha);
    // The library keeps an object's keys sorted, so the order of the assignments above does not
    // show in the file.
    return doc.dump(2) + "\n";
}

std::string jointDrawsCsv(const import::ItemSet& items, const JointMatrixRun& run)
{
    const std::size_t n = items.items.size();
    const std::size_t elements = n * (n - 1) / 2;
    // The names are escaped once per pair rather than once per row, and stand in the order of the
    // elements within a sweep, so that index e serves both.
    std::vector<std::string> pairNames;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            pairNames.push_back(csvField(items.items[i].name) + "," + csvField(items.items[j].name) + ",");
    std::string out = ".chain,.iteration,.draw,item1,item2,rho\n";
    // The draw number runs on across chains while the iteration starts again: after 4,000 kept
    // sweeps in chain 1, chain 2 opens with 2,1,4001.
    std::size_t draw = 0;
    for (std::size_t c = 0; c < run.chains.chains.size(); ++c) {
        const std::vector<double>& rho = run.chains.chains[c].rho;
        const std::string chain = std::to_string(c + 1) + ",";
        // The number of sweeps follows from the length of rho. A cancelled run has no chains and
        // leaves the header line alone.
        for (std::size_t s = 0; s * elements < rho.size(); ++s) {
            ++draw;
            const std::string lead = chain + std::to_string(s + 1) + "," + std::to_string(draw) + ",";
            for (std::size_t e = 0; e < elements; ++e) {
                out += lead;
                out += pairNames[e];
                out += import::roundTripText(rho[s * elements + e]);
                out += '\n';
            }
        }
    }
    return out;
}

}  // namespace matrix
