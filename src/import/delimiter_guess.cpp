#include "import/delimiter_guess.h"

#include <array>
#include <vector>

namespace import {

namespace {

constexpr std::array<char, 4> kCandidates = {'\t', ',', ';', '|'};

// Per line (up to the limit), how often each candidate stands outside quotes.
// A quoted field may hold line ends; such a line continues the previous one.
std::vector<std::array<int, 4>> countPerLine(std::string_view text)
{
    std::vector<std::array<int, 4>> lines;
    std::array<int, 4> counts{};
    bool quoted = false;
    bool any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '\n') {
            if (any)
                lines.push_back(counts);
            counts = {};
            any = false;
            if (static_cast<int>(lines.size()) == kDelimiterGuessLines)
                return lines;
            continue;
        } else if (!quoted) {
            for (std::size_t k = 0; k < kCandidates.size(); ++k)
                if (c == kCandidates[k])
                    ++counts[k];
        }
        any = true;
    }
    if (any)
        lines.push_back(counts);
    return lines;
}

}  // namespace

std::optional<DelimiterLine> delimiterLine(std::string_view text)
{
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
        line = line.substr(1, line.size() - 2);
    if (line.size() < 4 || (line[0] | 0x20) != 's' || (line[1] | 0x20) != 'e' || (line[2] | 0x20) != 'p'
        || line[3] != '=')
        return std::nullopt;
    DelimiterLine d;
    d.length = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view declared = line.substr(4);
    const auto c = declared.size() == 1 ? static_cast<unsigned char>(declared.front()) : 0;
    if (c == '\t' || (c >= 0x20 && c < 0x7F && c != '"'))
        d.delimiter = static_cast<char>(c);
    return d;
}

std::optional<char> guessDelimiter(std::string_view text)
{
    const auto lines = countPerLine(text);
    if (lines.empty())
        return std::nullopt;
    int best = -1;
    bool bestSteady = false;
    for (std::size_t k = 0; k < kCandidates.size(); ++k) {
        const int first = lines.front()[k];
        if (first == 0)
            continue;
        bool steady = true;
        for (const auto& l : lines)
            steady = steady && l[k] == first;
        // A candidate that splits every line alike beats one that does not;
        // among equals the one giving more fields wins, then the list order.
        if (best < 0 || (steady && !bestSteady)
            || (steady == bestSteady && first > lines.front()[static_cast<std::size_t>(best)])) {
            best = static_cast<int>(k);
            bestSteady = steady;
        }
    }
    if (best < 0)
        return std::nullopt;
    return kCandidates[static_cast<std::size_t>(best)];
}

}  // namespace import
