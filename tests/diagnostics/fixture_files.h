// Readers of the fixtures that make_fixtures.R and dump_chains wrote: the
// chains' draws, the tables with their thresholds and R's expected figures.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fixtures {

inline std::string path(const std::string& name)
{
    return std::string(POLYCHORIC_SOURCE_DIR) + "/tests/diagnostics/fixtures/" + name;
}

// Splits at any whitespace, so line breaks in a fixture carry no meaning and draws() and table()
// find their values by position alone.
inline std::vector<std::string> tokens(const std::string& file)
{
    std::ifstream in(path(file));
    if (!in)
        throw std::runtime_error("cannot open fixture " + file);
    std::vector<std::string> out;
    std::string t;
    while (in >> t)
        out.push_back(t);
    return out;
}

// "NA" reads as no value.
inline std::optional<double> number(const std::string& t)
{
    if (t == "NA")
        return std::nullopt;
    double v = 0.0;
    // from_chars ignores the locale, so a decimal comma setting cannot change a value. It must
    // also use up the whole token: "1.5x" stops at the x and throws instead of reading as 1.5.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size())
        throw std::runtime_error("not a number in a fixture: " + t);
    return v;
}

struct Draws {
    std::vector<std::vector<double>> chains;
    std::vector<std::int32_t> accepted;
};

inline Draws draws(const std::string& name)
{
    // Tokens 0 and 2 are skipped; 1 holds the number of chains and 3 the draws per chain. One pair
    // per chain follows, its second token the accepted count, then the draws chain after chain.
    // With 4 chains the pairs fill tokens 4 to 11 and the draws start at 12.
    const std::vector<std::string> t = tokens("draws_" + name + ".txt");
    const auto chains = static_cast<std::size_t>(*number(t[1]));
    const auto n = static_cast<std::size_t>(*number(t[3]));
    Draws d;
    std::size_t next = 4;
    for (std::size_t c = 0; c < chains; ++c, next += 2)
        d.accepted.push_back(static_cast<std::int32_t>(*number(t[next + 1])));
    for (std::size_t c = 0; c < chains; ++c) {
        std::vector<double> chain;
        for (std::size_t i = 0; i < n; ++i)
            chain.push_back(*number(t[next++]));
        d.chains.push_back(std::move(chain));
    }
    return d;
}

struct Table {
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::vector<std::int32_t> counts;
    std::vector<double> Cx;
    std::vector<double> Cy;
};

inline Table table(const std::string& name)
{
    const std::vector<std::string> t = tokens("table_" + name + ".txt");
    Table tab;
    tab.Kx = static_cast<std::int32_t>(*number(t[0]));
    tab.Ky = static_cast<std::int32_t>(*number(t[1]));
    std::size_t next = 2;
    // Row by row, so cell (i, j) counted from zero is counts[i * Ky + j]. In a 3 x 2 table the
    // counts are tokens 2 to 7, the two Cx thresholds 8 and 9, and the single Cy threshold 10.
    for (std::int32_t i = 0; i < tab.Kx * tab.Ky; ++i)
        tab.counts.push_back(static_cast<std::int32_t>(*number(t[next++])));
    for (std::int32_t i = 0; i < tab.Kx - 1; ++i)
        tab.Cx.push_back(*number(t[next++]));
    for (std::int32_t i = 0; i < tab.Ky - 1; ++i)
        tab.Cy.push_back(*number(t[next++]));
    return tab;
}

// Rows of a file whose first line names the columns: row name -> column -> value.
using Expected = std::map<std::string, std::map<std::string, std::optional<double>>>;

inline Expected expected(const std::string& file)
{
    std::ifstream in(path(file));
    std::string line;
    std::getline(in, line);
    std::istringstream head(line);
    std::vector<std::string> columns;
    for (std::string c; head >> c;)
        columns.push_back(c);
    Expected rows;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string name;
        row >> name;
        // Column 0 heads the row names, so values start at 1. A row shorter than the header leaves
        // v empty, which number() refuses; a missing figure has to be written as NA.
        for (std::size_t i = 1; i < columns.size(); ++i) {
            std::string v;
            row >> v;
            rows[name][columns[i]] = number(v);
        }
    }
    return rows;
}

}  // namespace fixtures
