#include "sampler/posterior_summary.h"

#include <cstdint>

#include "numerics/quick_sort.h"
#include "platform/number_text.h"
#include "sampler/pooled_draws.h"

namespace MyMCMC {

void poolDraws(const std::vector<std::unique_ptr<MCMCPolyChoric>>& chains)
{
    std::int32_t total = 0;
    for (const auto& c : chains)
        total += c->NSimu;
    cmmn::n_smpls = total;
    cmmn::smpls_rho.assign(static_cast<std::size_t>(total), 0.0);

    std::size_t pos = 0;
    for (const auto& c : chains)
        for (std::int32_t k = 0; k < c->NSimu; ++k)
            cmmn::smpls_rho[pos++] = c->rho[k + 1];
    if (total > 0)
        cmmn::qSort(cmmn::smpls_rho.data(), 0, cmmn::n_smpls - 1);
}

double pooledQuantile(double q)
{
    const auto index = static_cast<std::int32_t>(static_cast<double>(cmmn::n_smpls) * q);
    return cmmn::smpls_rho[static_cast<std::size_t>(index)];
}

std::vector<std::string> summaryLines()
{
    const platform::RegionalSymbols& sym = platform::userSymbols();
    auto fixed = [&sym](double v) { return platform::formatFixed(v, 5, sym); };

    // Summed in index order, that is in ascending order of value.
    double sum = 0.0;
    for (std::int32_t i = 0; i < cmmn::n_smpls; ++i)
        sum += cmmn::smpls_rho[static_cast<std::size_t>(i)];
    const double mean = sum / static_cast<double>(cmmn::n_smpls);

    return {
        "",
        "rho...",
        "mean = " + fixed(mean),
        "Q1 = " + fixed(pooledQuantile(0.25)) + "   Med = " + fixed(pooledQuantile(0.5)) +
            "   Q3 = " + fixed(pooledQuantile(0.75)),
        "95% CI = [" + fixed(pooledQuantile(0.025)) + ", " + fixed(pooledQuantile(0.975)) + "]",
    };
}

}  // namespace MyMCMC
