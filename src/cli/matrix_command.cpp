#include "cli/matrix_command.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <variant>

#include "engine/data_stage.h"
#include "cli/messages.h"
#include "cli/output_file.h"
#include "cli/run.h"
#include "engine/matrix/definiteness.h"
#include "engine/matrix/matrix_files.h"
#include "engine/matrix/matrix_run.h"
#include "engine/matrix/run_forecast.h"
#include "import/data_file.h"
#include "import/decimal_text.h"
#include "import/item_coding.h"
#include "platform/file_access.h"
#include "platform/filesystem_path.h"
#include "texts/diagnostics_text.h"

#ifndef POLYCHORIC_VERSION
#define POLYCHORIC_VERSION "unknown"
#endif

namespace cli {

namespace {

struct MatrixOutput {
    std::string what;
    std::string path;
};

std::string absolutePath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path given = platform::filesystemPath(path);
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    return platform::utf8Text((ec ? given : absolute).lexically_normal());
}

std::vector<MatrixOutput> outputsOf(const std::string& prefix)
{
    return {{"pairs", absolutePath(prefix + "-pairs.csv")},
            {"matrix", absolutePath(prefix + "-matrix.csv")},
            {"JSON", absolutePath(prefix + ".json")}};
}

std::optional<OutputProblem> refuseOutputs(const std::string& input, const std::vector<MatrixOutput>& outputs)
{
    for (const MatrixOutput& o : outputs)
        if (engine::isSameFile(input, o.path))
            return OutputProblem{OutputProblem::Kind::sameAsInput, o.what, o.path, {}, {}};
    for (const MatrixOutput& o : outputs)
        if (auto problem = platform::whyCannotWrite(o.path, platform::Replacement::throughCopy))
            return OutputProblem{OutputProblem::Kind::cannotCreate, o.what, o.path, {}, problem->reason};
    return std::nullopt;
}

std::string count(std::size_t n) { return import::decimalText(static_cast<std::int64_t>(n)); }

// "about 40 s left" once a pair has finished, from the pace so far.
std::string remainingText(std::size_t done, std::size_t total, double seconds, int jobs)
{
    const auto left = matrix::remainingSeconds(done, total, seconds, matrix::runThreads(jobs));
    return left ? "about " + elapsedText(*left) + " left" : std::string();
}

class MatrixCommand {
public:
    MatrixCommand(const MatrixRequest& request, std::stop_token stop, std::FILE* err, ProgressMode mode)
        : request_(request), stop_(std::move(stop)), mode_(mode), progress_(mode, err)
    {
    }

    int run()
    {
        const std::string input = absolutePath(request_.data);
        auto raw = import::readDataFile(input, request_.encoding);
        if (auto* p = std::get_if<import::ImportProblem>(&raw))
            return tell(kRefused, p->message);
        auto chosen = import::chooseItems(std::get<import::RawTable>(raw), request_.items);
        if (auto* p = std::get_if<import::ImportProblem>(&chosen))
            return tell(kRefused, p->message);
        const import::ItemSet& items = std::get<import::ItemSet>(chosen);
        for (const import::SkippedColumn& s : items.skipped)
            progress_.note("Column " + count(s.column + 1) + " (" + s.name + ") skipped: " + s.reason);
        if (items.items.size() < 2)
            return tell(kRefused, input + ": " + count(items.items.size())
                                      + (items.items.size() == 1 ? " column is an item" : " columns are items")
                                      + "; a matrix needs at least two.");
        const std::vector<MatrixOutput> outputs = outputsOf(request_.out);
        if (auto problem = refuseOutputs(input, outputs))
            return tell(kRefused, outputProblemMessage(*problem));

        const std::size_t pairs = items.items.size() * (items.items.size() - 1) / 2;
        progress_.note(count(items.items.size()) + " items, " + count(pairs) + (pairs == 1 ? " pair, " : " pairs, ")
                       + import::decimalText(items.rows) + " cases.");
        // Items named beyond an answer scale's size can make a run of hours:
        // say how long before it starts (a script is not asked; it can stop us).
        if (mode_ != ProgressMode::quiet && !matrix::wideItems(items).empty())
            progress_.note(matrix::forecastSentence(matrix::forecastRun(items, request_.jobs, stop_), platform::RegionalSymbols{}));
        progress_.beginCount("pairs", static_cast<std::int32_t>(pairs));
        const auto started = ProgressDisplay::Clock::now();
        // A pair can take seconds (minutes with a wide item): the line's time
        // goes on meanwhile, so that the run does not look stuck.
        std::jthread clock;
        if (mode_ == ProgressMode::terminalLine)
            clock = std::jthread([this](std::stop_token ended) {
                std::mutex m;
                std::condition_variable_any tick;
                std::unique_lock lock(m);
                while (!tick.wait_for(lock, ended, std::chrono::seconds(1), [] { return false; })
                       && !ended.stop_requested())
                    progress_.refresh();
            });
        const matrix::MatrixRun run =
            matrix::runMatrix(items, {request_.jobs, false}, stop_, [&](std::size_t done, std::size_t total) {
                const double seconds =
                    std::chrono::duration<double>(ProgressDisplay::Clock::now() - started).count();
                progress_.setDetail(remainingText(done, total, seconds, request_.jobs));
                progress_.chainReached(0, static_cast<std::int32_t>(done), static_cast<std::int32_t>(total));
            });
        clock = std::jthread();  // stopped and joined before the line ends
        if (run.cancelled)
            return tell(kInterrupted, "Stopped by the user; no file was written.");

        std::size_t estimated = 0, failed = 0;
        for (const matrix::PairResult& p : run.pairs) {
            estimated += p.status == matrix::PairStatus::estimated ? 1 : 0;
            failed += p.status == matrix::PairStatus::failed ? 1 : 0;
        }
        progress_.endStage(count(estimated) + " of " + count(pairs) + " estimated");

        const platform::RegionalSymbols plain;  // files read the same everywhere: '.' and '-'
        const matrix::WarningWords words = [&plain](const engine::diagnostics::Warning& w) {
            return texts::warningText(w, plain);
        };
        const matrix::DefinitenessCheck check = matrix::checkDefiniteness(run, items.items.size());
        const std::string bytes[] = {
            matrix::pairsCsv(items, run, words), matrix::meansCsv(items, run),
            matrix::matrixJson(items, run, check, {"polychoric-bayes " POLYCHORIC_VERSION, input, request_.jobs},
                               words)};
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            if (auto problem = writeWholeFile(outputs[k].path, bytes[k]))
                return tell(kRefused, outputFailedMessage(outputs[k].what, outputs[k].path, problem->reason));
        }
        std::vector<std::string> names;
        for (const import::Item& item : items.items)
            names.push_back(item.name);
        progress_.note(matrix::describeDefiniteness(check, names));
        for (const matrix::PairResult& p : run.pairs)
            if (p.status != matrix::PairStatus::estimated)
                progress_.note(names[p.first] + "–" + names[p.second] + ": " + p.message);
        for (const MatrixOutput& o : outputs)
            progress_.note(o.path + " was saved.");
        if (failed > 0)
            return kEstimationFailed;
        return estimated == pairs ? kCompleted : kDataError;
    }

private:
    int tell(int status, const std::string& message)
    {
        progress_.message(message);
        return status;
    }

    const MatrixRequest& request_;
    std::stop_token stop_;
    ProgressMode mode_;
    ProgressDisplay progress_;
};

}  // namespace

int runMatrixCommand(const MatrixRequest& request, std::stop_token stop, std::FILE* err, ProgressMode mode)
{
    MatrixCommand command(request, std::move(stop), err, mode);
    return command.run();
}

}  // namespace cli
