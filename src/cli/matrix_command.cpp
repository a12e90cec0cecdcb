/*
 * Runs the matrix command from the data file to the exit status. run() reads the file, codes its
 * items, passes a joint model on to its own command, and otherwise checks the output names,
 * settles which pairs to estimate, estimates them and writes either three files or one shard.
 * Problems in the data or the output names end the run before a pair is estimated; tell() shows
 * the message and hands back the status to return. Notes, the pair count and errors share one
 * ProgressDisplay, which a clock thread also refreshes while pairs run, so that thread has to end
 * before the line is closed.
 */
#include "cli/matrix_command.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <variant>

#include "cli/joint_matrix_command.h"
#include "cli/matrix_outputs.h"
#include "cli/merge_arguments.h"
#include "cli/messages.h"
#include "cli/output_file.h"
#include "cli/run.h"
#include "cli/seed_argument.h"
#include "matrix/matrix_run.h"
#include "matrix/run_forecast.h"
#include "matrix/shard_file.h"
#include "matrix/shard_plan.h"
#include "import/data_file.h"
#include "import/decimal_text.h"
#include "import/item_coding.h"
#include "import/wide_items.h"
#include "platform/sha256.h"
#include "texts/file_text.h"
#include "texts/forecast_text.h"
#include "texts/import_text.h"
#include "texts/item_choice_text.h"

namespace cli {

namespace {

// "about 40 s left" once a pair has finished, from the pace so far.
std::string remainingText(std::size_t done, std::size_t total, double seconds, int jobs)
{
    // Without an estimate the text is empty, and the progress line then shows no time left.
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
        // Made absolute once, so that messages, the check against the outputs and the files'
        // record of their source name the same path.
        const std::string input = absolutePath(request_.data);
        auto raw = import::readDataFile(input, request_.encoding);
        if (auto* p = std::get_if<import::ImportProblem>(&raw))
            return tell(kRefused, texts::importProblemText(*p));
        auto chosen = import::chooseItems(std::get<import::RawTable>(raw), request_.items);
        if (auto* p = std::get_if<import::ImportProblem>(&chosen))
            return tell(kRefused, texts::importProblemText(*p));
        // Refers into `chosen`, which must stay alive and unchanged until run() returns.
        const import::ItemSet& items = std::get<import::ItemSet>(chosen);
        // Columns are numbered from 0 in the code and from 1 for the user: index 0 is told as
        // column 1.
        for (const import::SkippedColumn& s : items.skipped)
            progress_.note("Column " + countText(s.column + 1) + " (" + s.name + ") skipped: " + texts::skippedColumnReason(s));
        if (items.items.size() < 2)
            return tell(kRefused, input + ": " + countText(items.items.size())
                                      + (items.items.size() == 1 ? " column is an item" : " columns are items")
                                      + "; a matrix needs at least two.");
        // The joint model leaves here, with its data checked but no outputs named yet; what
        // follows concerns pairwise runs alone.
        if (request_.model == MatrixModel::joint)
            return runJointMatrixCommand(input, items, request_, stop_, progress_);
        // A shard writes one file instead of three, and its name carries its place in the split:
        // prefix "survey", shard 2 of 4, gives survey.shard-2-of-4.json.
        const std::vector<MatrixOutput> outputs =
            request_.shard ? std::vector<MatrixOutput>{{"shard", absolutePath(shardFileName(
                                                                     request_.out, request_.shard->index,
                                                                     request_.shard->count))}}
                           : matrixOutputs(request_.out);
        // Checked before the estimation, which can take hours, so that a clash of names does not
        // cost a finished run.
        if (auto problem = refuseOutputs(input, outputs))
            return tell(kRefused, outputProblemMessage(*problem));

        // Counts each unordered pair once: 5 items give 5 * 4 / 2 = 10 pairs.
        const std::size_t allPairs = items.items.size() * (items.items.size() - 1) / 2;
        progress_.note(countText(items.items.size()) + " items, " + countText(allPairs)
                       + (allPairs == 1 ? " pair, " : " pairs, ") + import::decimalText(items.rows) + " cases.");
        matrix::MatrixSettings settings{request_.jobs, false};
        settings.seed = request_.seed;
        settings.method = request_.method;
        std::string dataSha256;
        // The digest is recorded in the shard; the merge tells shards made from other data by it,
        // whatever their paths were.
        if (request_.shard) {
            auto digest = platform::fileSha256Hex(input);
            if (auto* problem = std::get_if<platform::FileProblem>(&digest))
                return tell(kRefused, input + ": the file cannot be opened: " + texts::fileProblemText(*problem));
            dataSha256 = std::get<std::string>(digest);
            // The whole split is planned here from the items' costs and the shard count, and this
            // run keeps its own part. The index is a position in that plan, counted from 0, so it
            // must be below the count.
            settings.only = matrix::planShards(matrix::pairCosts(items), request_.shard->count)[request_.shard->index];
            progress_.note("Shard " + countText(request_.shard->index) + " of " + countText(request_.shard->count)
                           + ": "
                           + countText(settings.only->size()) + (settings.only->size() == 1 ? " pair." : " pairs."));
        } else if (mode_ != ProgressMode::quiet && request_.method == engine::Method::mcmc
                   && !import::wideItems(items).empty()) {
            // Items named beyond an answer scale's size can make a run of
            // hours: say how long before it starts (a script is not asked; it
            // can stop us). A shard is a batch job of a cluster: no one reads it.
            const matrix::RunForecast forecast = matrix::forecastRun(items, request_.jobs, stop_);
            progress_.note(
                texts::forecastText(forecast.wide, forecast.seconds, forecast.threads, platform::RegionalSymbols{}));
        }
        // `only` is set for a shard alone; without it the run covers all pairs.
        const std::size_t pairs = settings.only ? settings.only->size() : allPairs;
        progress_.beginCount("pairs", static_cast<std::int32_t>(pairs));
        // Taken after planning and forecast, so that the pace behind the time left counts
        // estimation only.
        const auto started = ProgressDisplay::Clock::now();
        // A pair can take seconds (minutes with a wide item): the line's time
        // goes on meanwhile, so that the run does not look stuck.
        std::jthread clock;
        // In the other modes `clock` stays an empty thread, and the assignment that ends it below
        // does nothing.
        if (mode_ == ProgressMode::terminalLine)
            clock = std::jthread([this](std::stop_token ended) {
                // The mutex guards no data; the wait just needs a lock. Nothing notifies `tick`
                // and the condition is false throughout, so the wait ends after a second, which
                // brings a refresh, or as soon as a stop is requested, which ends the loop. That
                // is why joining this thread does not have to sit out the second.
                std::mutex m;
                std::condition_variable_any tick;
                std::unique_lock lock(m);
                while (!tick.wait_for(lock, ended, std::chrono::seconds(1), [] { return false; })
                       && !ended.stop_requested())
                    progress_.refresh();
            });
        const matrix::MatrixRun run =
            matrix::runMatrix(items, settings, stop_, [&](std::size_t done, std::size_t total) {
                const double seconds =
                    std::chrono::duration<double>(ProgressDisplay::Clock::now() - started).count();
                progress_.setDetail(remainingText(done, total, seconds, request_.jobs));
                // The display counts in chains; the pairs are shown as the progress of a single
                // one, number 0.
                progress_.chainReached(0, static_cast<std::int32_t>(done), static_cast<std::int32_t>(total));
            });
        clock = std::jthread();  // stopped and joined before the line ends
        // Has to come before any writing: a cancelled run may lack pairs, and the message promises
        // that no file exists.
        if (run.cancelled)
            return tell(kInterrupted, "Stopped by the user; no file was written.");

        std::size_t estimated = 0;
        for (const matrix::PairResult& p : run.pairs)
            estimated += p.status == matrix::PairStatus::estimated ? 1 : 0;
        progress_.endStage(countText(estimated) + " of " + countText(pairs) + " estimated");
        const std::string program = programName();
        // The 0 stands where a merge gives its number of shards.
        if (!request_.shard)
            return writeMatrixOutputs(items, run, {program, input, request_.jobs, 0, request_.seed, request_.method},
                                      outputs, progress_);

        // The items as the merged files describe them: their codes stay here.
        import::ItemSet described{items.path, items.rows, {}, items.skipped};
        for (const import::Item& item : items.items)
            described.items.push_back({item.name, item.column, {}, item.values, item.categories, item.observed});
        // The seed decides the figures, so the shards of one split must share it.
        std::map<std::string, std::string> recorded = matrix::recordedSettings(engine::methodName(request_.method), "pairwise");
        // Left out when no seed was given; the merge then finds no "seed" entry and passes none
        // on.
        if (request_.seed)
            recorded["seed"] = import::decimalText(*request_.seed);
        const matrix::ShardFile shard{request_.shard->index, request_.shard->count, program, input, dataSha256,
                                      recorded, request_.jobs, described, run};
        if (auto problem = writeWholeFile(outputs[0].path, matrix::shardText(shard)))
            return tell(kRefused, outputFailedMessage(outputs[0].what, outputs[0].path, texts::fileProblemText(*problem)));
        for (const matrix::PairResult& p : run.pairs)
            if (p.status != matrix::PairStatus::estimated)
                progress_.note(items.items[p.first].name + "–" + items.items[p.second].name + ": "
                               + p.message.value_or(""));
        if (request_.seed)
            progress_.note(seedNote(*request_.seed));
        progress_.note(outputs[0].path + " was saved.");
        // The shard is saved even when some of its pairs have no estimate; the status tells the
        // caller so.
        return pairsStatus(run);
    }

private:
    int tell(int status, const std::string& message)
    {
        progress_.message(message);
        return status;
    }

    // Borrowed, not copied: the request must outlive the command, as it does in runMatrixCommand.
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
