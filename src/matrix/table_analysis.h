// A questionnaire's table held in memory (an import::RawTable a language
// package fills from its own data frame) analysed as the command line
// analyses a file: the items chosen and coded by the same rules, every pair
// run, the matrix checked; and one pair of two such columns, coded and
// reduced to its complete cases as the matrix's pairs are, run through the
// one-pair entry point. Refusals are the command line's sentences, with the
// table's `path` where the command line names the file.
#pragma once

#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "matrix/definiteness.h"
#include "matrix/joint_matrix.h"
#include "matrix/matrix_run.h"
#include "engine/pair_run.h"
#include "import/item_coding.h"
#include "import/raw_table.h"

namespace matrix {

struct TableAnalysis {
    import::ItemSet items;
    MatrixRun run;
    diagnostics::DefinitenessCheck check;
};

// What becomes of a column named in `chosen` that holds a single value (or
// is otherwise skipped while it may be named): skipped with its reason, as
// the command line does, or a refusal of the whole table naming it.
enum class NamedUnusable { skip, refuse };

// `chosen` empty: the columns the command line would take, the others
// listed in items.skipped. Otherwise exactly those columns, in that order;
// a named column holding anything but codes refuses the table. Fewer than
// two items refuse too.
std::variant<TableAnalysis, import::ImportProblem> analyseTable(const import::RawTable& table,
                                                                 const std::vector<std::string>& chosen,
                                                                 const MatrixSettings& settings, std::stop_token stop,
                                                                 const PairDone& done = {},
                                                                 NamedUnusable unusable = NamedUnusable::skip);

struct JointTableAnalysis {
    import::ItemSet items;
    JointMatrixRun run;
    diagnostics::DefinitenessCheck check;  // of a run that was not cancelled
};

// Items of the table's file the joint model cannot take (jointRefusal);
// texts::jointRefusalText words it.
struct JointRefusal {
    std::string file;
    joint::ItemRefusal why;
};

// The same table's items under the joint model, as `matrix --model joint`
// runs them.
std::variant<JointTableAnalysis, import::ImportProblem, JointRefusal> analyseTableJointly(
    const import::RawTable& table, const std::vector<std::string>& chosen, const joint::JointSettings& settings,
    std::stop_token stop, NamedUnusable unusable = NamedUnusable::skip);

// The table's first two columns as one pair's codes, each named explicitly
// as the matrix's --items would name it: coded over its whole column, then
// the cases where both have an answer.
std::variant<engine::PairCodes, import::ImportProblem> columnPairCodes(const import::RawTable& table);

// Those codes run through the one-pair entry point.
std::variant<engine::PairRecord, import::ImportProblem> analyseColumnPair(const import::RawTable& table,
                                                                           const engine::PairRunOptions& options,
                                                                           std::stop_token stop,
                                                                           engine::Progress* progress = nullptr);

}  // namespace matrix
