/*
 * Builds the whole CSV text in memory, one row per state, with number formatting that ignores the
 * locale.
 */
#include "cli/draws_csv.h"

#include <array>
#include <charconv>
#include <cmath>

namespace cli {

std::string drawText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    // The longest text, such as -1.2345678901234567e-308, has 24 characters, so 32 are enough.
    std::array<char, 32> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 17);
    return std::string(buffer.data(), result.ptr);
}

std::string drawsCsv(const std::vector<engine::MainChainFacts>& chains)
{
    std::string text = ".chain,.iteration,.draw,rho\n";
    std::size_t rows = 0;
    for (const engine::MainChainFacts& c : chains)
        rows += c.states.size();
    text.reserve(text.size() + rows * 40);
    // Runs on across chains while i restarts: after a first chain of 3 states, the second chain's
    // first row begins 2,1,4.
    std::size_t draw = 0;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        const std::string chain = std::to_string(c + 1) + ",";
        for (std::size_t i = 0; i < chains[c].states.size(); ++i) {
            ++draw;
            text += chain;
            text += std::to_string(i + 1);
            text += ',';
            text += std::to_string(draw);
            text += ',';
            text += drawText(chains[c].states[i]);
            text += '\n';
        }
    }
    return text;
}

}  // namespace cli
