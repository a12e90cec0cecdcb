/*
 * Takes a table in memory through choosing and coding its items to a finished analysis: all pairs,
 * the joint model, or a single pair of columns. Both matrix routes get their items from
 * matrixItems, so they refuse the same tables for the same reasons, and the joint route then adds
 * its own refusal. Problems with the table's content come back as a variant alternative before any
 * run starts.
 */
#include "matrix/table_analysis.h"

#include <stdexcept>
#include <utility>

#include "import/decimal_text.h"
#include "import/pair_cases.h"

namespace matrix {

namespace {

import::ImportProblem skippedProblem(const std::string& path, const import::SkippedColumn& s)
{
    return {path, import::problem::ChosenColumnUnusable{s}};
}

// The items of the table as the matrix takes them, at least two.
std::variant<import::ItemSet, import::ImportProblem> matrixItems(const import::RawTable& table,
                                                                 const std::vector<std::string>& chosen,
                                                                 NamedUnusable unusable)
{
    auto coded = import::chooseItems(table, chosen);
    if (auto* problem = std::get_if<import::ImportProblem>(&coded))
        return std::move(*problem);
    import::ItemSet& items = std::get<import::ItemSet>(coded);
    // Without chosen columns, skipped ones are normal and stay listed in items.skipped. This test
    // comes before the count, so if A and B are named and B is skipped, refuse names B, while skip
    // goes on to report too few items with n = 1.
    if (!chosen.empty() && unusable == NamedUnusable::refuse && !items.skipped.empty())
        return skippedProblem(table.path, items.skipped.front());
    const std::size_t n = items.items.size();
    if (n < 2)
        return import::ImportProblem{table.path, import::problem::TooFewItems{n}};
    // items is a reference into coded, so without std::move the whole set would be copied.
    return std::move(items);
}

}  // namespace

std::variant<TableAnalysis, import::ImportProblem> analyseTable(const import::RawTable& table,
                                                                 const std::vector<std::string>& chosen,
                                                                 const MatrixSettings& settings, std::stop_token stop,
                                                                 const PairDone& done, NamedUnusable unusable)
{
    auto items = matrixItems(table, chosen, unusable);
    if (auto* problem = std::get_if<import::ImportProblem>(&items))
        return std::move(*problem);
    TableAnalysis out;
    // The items move into the result first, and the run and the check then read them there.
    out.items = std::move(std::get<import::ItemSet>(items));
    out.run = runMatrix(out.items, settings, std::move(stop), done);
    out.check = checkDefiniteness(out.run, out.items.items.size());
    return out;
}

std::variant<JointTableAnalysis, import::ImportProblem, JointRefusal> analyseTableJointly(
    const import::RawTable& table, const std::vector<std::string>& chosen, const joint::JointSettings& settings,
    std::stop_token stop, NamedUnusable unusable)
{
    auto items = matrixItems(table, chosen, unusable);
    if (auto* problem = std::get_if<import::ImportProblem>(&items))
        return std::move(*problem);
    JointTableAnalysis out;
    out.items = std::move(std::get<import::ItemSet>(items));
    // Asked once the common rules have passed, so a table that fails both gets the ImportProblem.
    if (auto refusal = jointRefusal(out.items))
        return JointRefusal{table.path, std::move(*refusal)};
    out.run = runJointMatrix(out.items, settings, std::move(stop));
    // A cancelled run has no pairs to check.
    if (!out.run.run.cancelled)
        out.check = checkDefiniteness(out.run.run, out.items.items.size());
    // After a cancelled run check is left as constructed, so callers must look at
    // run.run.cancelled before they read it.
    return out;
}

std::variant<engine::PairCodes, import::ImportProblem> columnPairCodes(const import::RawTable& table)
{
    // Any other number of columns is the caller's mistake, not a fault of the data, hence an
    // exception instead of an ImportProblem.
    if (table.columns.size() != 2)
        throw std::invalid_argument("matrix::columnPairCodes needs a table of two columns");
    auto coded = import::chooseItems(table, {table.columns[0].name, table.columns[1].name});
    if (auto* problem = std::get_if<import::ImportProblem>(&coded))
        return std::move(*problem);
    const import::ItemSet& items = std::get<import::ItemSet>(coded);
    // A skipped column is refused here without a choice: items[0] and items[1] below need both
    // columns to have become items.
    if (!items.skipped.empty())
        return skippedProblem(table.path, items.skipped.front());
    const import::PairCases cases = import::pairCases(items.items[0], items.items[1]);
    return engine::PairCodes{cases.Kx, cases.Ky, cases.X, cases.Y, items.items[0].name, items.items[1].name};
}

std::variant<engine::PairRecord, import::ImportProblem> analyseColumnPair(const import::RawTable& table,
                                                                           const engine::PairRunOptions& options,
                                                                           std::stop_token stop,
                                                                           engine::Progress* progress)
{
    // A refusal returns before runPair is called, so progress is then left untouched.
    auto codes = columnPairCodes(table);
    if (auto* problem = std::get_if<import::ImportProblem>(&codes))
        return std::move(*problem);
    return engine::runPair(std::move(std::get<engine::PairCodes>(codes)), options, std::move(stop), progress);
}

}  // namespace matrix
