/*
 * Names, writes and reports the files of a matrix run, for a direct run and for merged shards
 * alike. matrixOutputs fixes the three paths before the run; writeMatrixOutputs later pairs them
 * by position with three writers, then tells about definiteness, pairs without an estimate, the
 * seed and the saved files. Its result comes from pairsStatus, which a shard's run also uses, so
 * both end with the same status for the same pairs.
 */
#include "cli/matrix_outputs.h"

#include "cli/messages.h"
#include "cli/output_file.h"
#include "cli/run.h"
#include "cli/seed_argument.h"
#include "matrix/definiteness.h"
#include "import/decimal_text.h"
#include "texts/definiteness_text.h"
#include "texts/diagnostics_text.h"
#include "texts/file_text.h"

#ifndef POLYCHORIC_VERSION
// Used when the build sets no version. The value becomes part of programName(), which the merge
// compares, so shards made under another value are refused.
#define POLYCHORIC_VERSION "unknown"
#endif

namespace cli {

std::string programName() { return "polychoric-bayes " POLYCHORIC_VERSION; }

std::string countText(std::size_t n) { return import::decimalText(static_cast<std::int64_t>(n)); }

std::vector<MatrixOutput> matrixOutputs(const std::string& prefix)
{
    return {{"pairs", absolutePath(prefix + "-pairs.csv")},
            {"matrix", absolutePath(prefix + "-matrix.csv")},
            {"JSON", absolutePath(prefix + ".json")}};
}

int writeMatrixOutputs(const import::ItemSet& items, const matrix::MatrixRun& run,
                       const matrix::RunSettings& settings, const std::vector<MatrixOutput>& outputs,
                       ProgressDisplay& progress, const std::function<std::string(const std::string&)>& amendJson)
{
    const platform::RegionalSymbols plain;  // files read the same everywhere: '.' and '-'
    const matrix::WarningWords words = [&plain](const diagnostics::Warning& w) {
        return texts::warningText(w, plain);
    };
    const diagnostics::DefinitenessCheck check = matrix::checkDefiniteness(run, items.items.size());
    // Each file is written as it is made: a bank's files are far larger than
    // what they are made from. The JSON is held whole only to be amended.
    const PieceWriter writers[] = {
        [&](const matrix::TextSink& out) { return matrix::writePairsCsv(out, items, run, words); },
        [&](const matrix::TextSink& out) { return matrix::writeMeansCsv(out, items, run); },
        [&](const matrix::TextSink& out) {
            if (!amendJson)
                return matrix::writeMatrixJson(out, items, run, check, settings, words);
            return out(amendJson(matrix::matrixJson(items, run, check, settings, words)));
        }};
    // Output k is made by writer k: the list must keep the order of matrixOutputs and hold no more
    // than three entries. The first failure returns at once, so files before it stay written and
    // those after it are not begun.
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        if (auto problem = writeWholeFile(outputs[k].path, writers[k])) {
            progress.message(outputFailedMessage(outputs[k].what, outputs[k].path, texts::fileProblemText(*problem)));
            return kRefused;
        }
    }
    // In item order, because a pair's `first` and `second` are positions in this list.
    std::vector<std::string> names;
    for (const import::Item& item : items.items)
        names.push_back(item.name);
    progress.note(texts::definitenessText(check, names));
    for (const matrix::PairResult& p : run.pairs)
        if (p.status != matrix::PairStatus::estimated)
            progress.note(names[p.first] + "–" + names[p.second] + ": " + p.message.value_or(""));
    if (settings.seed)
        progress.note(seedNote(*settings.seed));
    for (const MatrixOutput& o : outputs)
        progress.note(o.path + " was saved.");
    return pairsStatus(run);
}

// A failed pair outweighs one that merely has no estimate: with 8 of 10 estimated, 1 failed and 1
// of another status the result is kEstimationFailed; without the failed one it is kDataError. A
// run with no pairs counts as completed, since 0 equals 0.
int pairsStatus(const matrix::MatrixRun& run)
{
    std::size_t estimated = 0, failed = 0;
    for (const matrix::PairResult& p : run.pairs) {
        estimated += p.status == matrix::PairStatus::estimated ? 1 : 0;
        failed += p.status == matrix::PairStatus::failed ? 1 : 0;
    }
    if (failed > 0)
        return kEstimationFailed;
    return estimated == run.pairs.size() ? kCompleted : kDataError;
}

}  // namespace cli
