#include "matrix/table_analysis.h"

#include <stdexcept>
#include <utility>

#include "import/decimal_text.h"
#include "import/pair_cases.h"

namespace matrix {

namespace {

import::ImportProblem skippedProblem(const std::string& path, const import::SkippedColumn& s)
{
    return {path, import::problem::ChosenColumnUnusable{s.column, s.name, s.reason}};
}

}  // namespace

std::variant<TableAnalysis, import::ImportProblem> analyseTable(const import::RawTable& table,
                                                                 const std::vector<std::string>& chosen,
                                                                 const MatrixSettings& settings, std::stop_token stop,
                                                                 const PairDone& done, NamedUnusable unusable)
{
    auto coded = import::chooseItems(table, chosen);
    if (auto* problem = std::get_if<import::ImportProblem>(&coded))
        return std::move(*problem);
    TableAnalysis out;
    out.items = std::move(std::get<import::ItemSet>(coded));
    if (!chosen.empty() && unusable == NamedUnusable::refuse && !out.items.skipped.empty())
        return skippedProblem(table.path, out.items.skipped.front());
    const std::size_t n = out.items.items.size();
    if (n < 2)
        return import::ImportProblem{table.path, import::problem::TooFewItems{n}};
    out.run = runMatrix(out.items, settings, std::move(stop), done);
    out.check = checkDefiniteness(out.run, n);
    return out;
}

std::variant<engine::PairRecord, import::ImportProblem> analyseColumnPair(const import::RawTable& table,
                                                                           const engine::PairRunOptions& options,
                                                                           std::stop_token stop,
                                                                           engine::Progress* progress)
{
    if (table.columns.size() != 2)
        throw std::invalid_argument("matrix::analyseColumnPair needs a table of two columns");
    auto coded = import::chooseItems(table, {table.columns[0].name, table.columns[1].name});
    if (auto* problem = std::get_if<import::ImportProblem>(&coded))
        return std::move(*problem);
    const import::ItemSet& items = std::get<import::ItemSet>(coded);
    if (!items.skipped.empty())
        return skippedProblem(table.path, items.skipped.front());
    const import::PairCases cases = import::pairCases(items.items[0], items.items[1]);
    return engine::runPair(engine::PairCodes{cases.Kx, cases.Ky, cases.X, cases.Y, items.items[0].name,
                                             items.items[1].name},
                           options, std::move(stop), progress);
}

}  // namespace matrix
