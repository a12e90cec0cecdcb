/*
 * Turns figures into report text, one string per line with no line ends; the exact run's block
 * wraps the sampled run's summary, so both word their shared figures identically.
 */
#include "engine/report_lines.h"

#include "engine/exact_run.h"

namespace engine {

std::vector<std::string> summaryLines(const MyMCMC::PosteriorSummary& s, const platform::RegionalSymbols& sym)
{
    auto fixed = [&sym](double v) { return platform::formatFixed(v, 5, sym); };
    return {
        "",
        "rho...",
        "mean = " + fixed(s.mean),
        "Q1 = " + fixed(s.Q1) + "   Med = " + fixed(s.Med) + "   Q3 = " + fixed(s.Q3),
        "95% CI = [" + fixed(s.L95) + ", " + fixed(s.U95) + "]",
    };
}

std::vector<std::string> exactSummaryLines(const ExactPosterior& p, const platform::RegionalSymbols& sym)
{
    std::vector<std::string> lines{"", "Method = exact (the posterior by quadrature, no chains)"};
    // The summary brings its own empty first line, which parts the method line from the figures: 2
    // + 5 lines here, 8 with the MAP line. The strings belong to a temporary vector, so moving
    // them out is harmless.
    for (std::string& line : summaryLines(exactSummary(p), sym))
        lines.push_back(std::move(line));
    lines.push_back("Rho_MAP = " + platform::formatFixed(p.mode, 5, sym));
    return lines;
}

std::string stoppedLine() { return "The estimation was stopped by the user before it finished."; }

std::vector<std::string> drawingPassLines(double kw, double rhoMap, const platform::RegionalSymbols& sym)
{
    return {"", "GraphRho was called with kw = " + platform::formatGeneral(kw, sym),
            "Rho_MAP = " + platform::formatGeneral(rhoMap, sym)};
}

}  // namespace engine
