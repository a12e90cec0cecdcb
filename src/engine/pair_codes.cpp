/*
 * Builds the data set of one pair, either from two lists of codes or from a finished table of
 * counts. Both forms of examinePair check their input and take the marginal counts, then hand over
 * to completed for the proportions, the refusal and the thresholds. Input that contradicts itself
 * throws std::invalid_argument, whereas consistent data that cannot be analysed come back with a
 * refusal. pairDataSet returns either the data or that refusal; examinePair returns both together.
 */
#include "engine/pair_codes.h"

#include <algorithm>
#include <stdexcept>

#include "numerics/correlation.h"
#include "numerics/root_finders.h"

namespace engine {

namespace {

// The running proportions of the categories below the last one.
std::vector<double> cumulative(const std::vector<std::int32_t>& counts, std::int32_t k, std::int32_t n)
{
    // Needs k >= 1, or the size would wrap around. Counts 2, 3, 5 with n = 10 give 0.2 and 0.5;
    // the last category's 1 is left out.
    std::vector<double> cum(static_cast<std::size_t>(k - 1));
    double s = 0.0;
    for (std::int32_t j = 0; j + 1 < k; ++j) {
        s = static_cast<double>(counts[static_cast<std::size_t>(j)]) + s;
        cum[static_cast<std::size_t>(j)] = s / static_cast<double>(n);
    }
    return cum;
}

// Marginal counts of codes 1..k.
std::vector<std::int32_t> codeCounts(const std::vector<std::int32_t>& codes, std::int32_t k)
{
    // Relies on checkCodes having run, since a code outside 1..k would write outside the vector. A
    // negative k is taken as no categories.
    std::vector<std::int32_t> counts(static_cast<std::size_t>(std::max(k, 0)), 0);
    for (std::int32_t c : codes)
        ++counts[static_cast<std::size_t>(c - 1)];
    return counts;
}

// Everything after the counts and the correlation, as both forms share it:
// the proportions, the refusal, then the thresholds.
ExaminedPair completed(DataSet data, std::vector<std::int32_t> counts[2])
{
    ExaminedPair out;
    std::vector<double> cums[2];
    // With a size below 1 the proportions stay empty, and refuseEstimation is called with them as
    // they are.
    if (data.Kx >= 1 && data.Ky >= 1) {
        cums[0] = cumulative(counts[0], data.Kx, data.N);
        cums[1] = cumulative(counts[1], data.Ky, data.N);
    }
    // Must come before the moves below, which empty the counts and proportions it is given.
    out.refusal = refuseEstimation(data.N, {data.Kx, data.Ky}, data.r, {counts[0], counts[1]}, {cums[0], cums[1]});
    data.countX = std::move(counts[0]);
    data.countY = std::move(counts[1]);
    data.cumx = std::move(cums[0]);
    data.cumy = std::move(cums[1]);
    // A refused pair keeps its counts and proportions for the caller, but its Cx and Cy stay
    // empty.
    if (!out.refusal) {
        for (double c : data.cumx)
            data.Cx.push_back(calcC::calc_z_normal(c));
        for (double c : data.cumy)
            data.Cy.push_back(calcC::calc_z_normal(c));
    }
    out.data = std::move(data);
    return out;
}

std::variant<DataSet, EstimationProblem> dataSetOf(ExaminedPair examined)
{
    if (examined.refusal)
        return std::move(*examined.refusal);
    return std::move(examined.data);
}

void checkCodes(const std::vector<std::int32_t>& codes, std::int32_t k)
{
    for (std::int32_t c : codes)
        if (c < 1 || c > k)
            throw std::invalid_argument("engine::pairDataSet: a code lies outside 1..K");
}

}  // namespace

ExaminedPair examinePair(PairCodes codes)
{
    // Comes first because the correlation below reads both lists up to the length of X.
    if (codes.X.size() != codes.Y.size())
        throw std::invalid_argument("engine::pairDataSet: X and Y differ in length");
    checkCodes(codes.X, codes.Kx);
    checkCodes(codes.Y, codes.Ky);
    DataSet data;
    data.N = static_cast<std::int32_t>(codes.X.size());
    data.Kx = codes.Kx;
    data.Ky = codes.Ky;
    // The correlation and the counts read the codes, so they are taken before the lists are moved
    // into `data`.
    data.r = cmmn::CalcCor(codes.X.data(), codes.Y.data(), data.N);
    std::vector<std::int32_t> counts[2];
    counts[0] = codeCounts(codes.X, data.Kx);
    counts[1] = codeCounts(codes.Y, data.Ky);
    data.X = std::move(codes.X);
    data.Y = std::move(codes.Y);
    data.firstName = std::move(codes.firstName);
    data.secondName = std::move(codes.secondName);
    return completed(std::move(data), counts);
}

std::variant<DataSet, EstimationProblem> pairDataSet(PairCodes codes) { return dataSetOf(examinePair(std::move(codes))); }

// The correlation comes with the table, and X and Y of the data set stay empty, as there are no
// single cases.
ExaminedPair examinePair(PairTable table)
{
    // Negative sizes are raised to 0 before the cast, which would otherwise turn them into huge
    // numbers.
    const auto cells = static_cast<std::size_t>(std::max(table.Kx, 0)) * static_cast<std::size_t>(std::max(table.Ky, 0));
    if (table.counts.size() != cells)
        throw std::invalid_argument("engine::pairDataSet: the table is not Kx x Ky");
    // Summed in 64 bits, so large counts cannot overflow. Once the sum equals N and no count is
    // negative, no marginal count can exceed N, and the 32-bit sums below hold.
    std::int64_t cases = 0;
    for (std::int32_t c : table.counts) {
        if (c < 0)
            throw std::invalid_argument("engine::pairDataSet: a negative count");
        cases += c;
    }
    if (cases != table.N)
        throw std::invalid_argument("engine::pairDataSet: the counts do not add up to N");
    DataSet data;
    data.N = table.N;
    data.Kx = table.Kx;
    data.Ky = table.Ky;
    data.r = table.r;
    std::vector<std::int32_t> counts[2];
    counts[0].assign(static_cast<std::size_t>(std::max(data.Kx, 0)), 0);
    counts[1].assign(static_cast<std::size_t>(std::max(data.Ky, 0)), 0);
    for (std::int32_t x = 0; x < data.Kx; ++x)
        for (std::int32_t y = 0; y < data.Ky; ++y) {
            // The table is stored row by row, one row per x: with Ky = 3, the cell x = 1, y = 2 is
            // entry 5. A 2 x 2 table 4, 1, 2, 3 gives the margins 5, 5 for x and 6, 4 for y.
            const std::int32_t c = table.counts[static_cast<std::size_t>(x * data.Ky + y)];
            counts[0][static_cast<std::size_t>(x)] += c;
            counts[1][static_cast<std::size_t>(y)] += c;
        }
    data.table = std::move(table.counts);
    return completed(std::move(data), counts);
}

std::variant<DataSet, EstimationProblem> pairDataSet(PairTable table) { return dataSetOf(examinePair(std::move(table))); }

}  // namespace engine
