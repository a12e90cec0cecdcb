// The data set of one pair from its codes (or its table): the counts, the
// Pearson correlation, the cumulative proportions and the thresholds, or the
// refusal with which the one-pair run ends. A file's data stage, each pair of
// the matrix and the R and Python packages build a pair's numbers here and
// nowhere else, so that the same codes give the same bits whichever way they
// came in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/data_set.h"
#include "engine/estimation_refusal.h"

namespace engine {

struct PairCodes {
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::vector<std::int32_t> X;  // codes 1..Kx, one per case
    std::vector<std::int32_t> Y;  // codes 1..Ky, as many as X
    std::string firstName;
    std::string secondName;
};

// A pair's numbers as far as they go: the counts, the correlation and the
// cumulative proportions always (a proportion of no cases is NaN), the
// thresholds only when the estimation is not refused. A file's report lists
// the proportions before the refusal that ends it, so its data stage takes
// this form.
struct ExaminedPair {
    DataSet data;
    std::optional<EstimationProblem> refusal;
};

// Codes outside 1..K, or X and Y of different lengths, are the caller's
// mistake (std::invalid_argument): a file's codes are checked, and reported
// line by line, by its data stage before they come here.
ExaminedPair examinePair(PairCodes codes);
std::variant<DataSet, EstimationProblem> pairDataSet(PairCodes codes);

// A pair held as its table, for a pair whose cases no report lists (the
// matrix's): the counts and the correlation of the codes taken in the cases'
// order (cmmn::CalcCorOf), which a table alone does not fix to the last bit.
struct PairTable {
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::int32_t N = 0;
    std::vector<std::int32_t> counts;  // Kx x Ky, row by row: counts[(x - 1) * Ky + (y - 1)]
    double r = 0.0;
};

// The data set of such a pair, with `table` in place of X and Y: the same
// bits as from its codes. Counts that do not add up to N are the caller's
// mistake (std::invalid_argument).
ExaminedPair examinePair(PairTable table);
std::variant<DataSet, EstimationProblem> pairDataSet(PairTable table);

}  // namespace engine
