// One run of one pair, the one sequence every front end follows: for a data
// file, the first pass, the refused sizes, the report the front end chooses,
// the data stage with the report's head, the long-run question, the
// estimation (the chains, or the exact posterior), the report's summary,
// the front end's look at the results, the drawing passes and the report's
// close; for codes in memory the same without a file and without a report.
// Everything it finds goes into one PairRecord (engine/pair_record.h), which
// every writer reads: the summary JSON, the draws CSV, the windows and the R
// and Python packages.
//
// The run goes step by step, so that a front end with windows can take the
// long steps on a worker and the rest on its own thread; the run alone
// decides which step comes next:
//
//     engine::PairRun run(path, options, frontEnd);
//     run.runToEnd();                       // or: while (run.next() != done)
//     run.outcome().ending, run.record() ...   //   takesLong() ? worker : here
//
// runPair is the blocking form for codes in memory.
#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/data_set.h"
#include "engine/method.h"
#include "engine/pair_codes.h"
#include "engine/pair_record.h"
#include "engine/posterior_density.h"
#include "engine/progress.h"
#include "engine/run_front_end.h"
#include "engine/run_problem.h"
#include "engine/settings.h"
#include "platform/file_problem.h"
#include "platform/report_writer.h"

namespace engine {

class Analysis;

// The graph window's opening bandwidth: the pass whose MAP a run reports.
inline constexpr double kOpeningBandwidth = 0.005;

struct PairRunOptions {
    // The chains, or the exact posterior, which has no bandwidths, runner or
    // cell mode and ignores them (the seed chooses its draws' streams).
    Method method = Method::mcmc;
    bool keepDraws = false;  // keep each main chain's states (or exact draws) in the record
    std::vector<double> bandwidths{kOpeningBandwidth};  // the drawing passes, in order
    Settings settings;
    // A report that can no longer be written after the data stage ends the
    // run before the estimation's minutes are spent; the windows go on and
    // say so when the run ends.
    bool endsOnUnwritableReport = true;
};

// How a run ended, for the front end's message and status.
struct RunOutcome {
    enum class Ending {
        quietly,       // no report was chosen: nothing written, nothing to say
        refused,       // before the report: `problem` says why
        reportSaved,   // ended early, the report (if any) whole, ending with `problem`'s line
        reportFailed,  // the report could not be completed: `reportProblem`
        stopped,       // stopped on request; the report (if any) ends with the stopped line
        completed,     // every step made; the report closed whole
    };
    Ending ending = Ending::quietly;
    // Why it ended early (refused, reportSaved, and reportFailed after an
    // early end); none when it did not, or when the report alone failed.
    std::optional<RunProblem> problem;
    // For refused: `input` when the input itself could not be read (a front
    // end may add a hint about other formats). For reportSaved and
    // reportFailed: why it ended early (the data stage or the data set's
    // refusal, the long-run question, the estimation's failure).
    enum class Cause { none, input, dataStage, declined, estimationFailed };
    Cause cause = Cause::none;
    std::optional<platform::FileProblem> reportProblem;
};

class PairRun {
public:
    enum class Step { prepare, time, confirm, estimate, conclude, done };

    // A data file and its report, chosen through the front end.
    PairRun(std::string inputPath, PairRunOptions options, RunFrontEnd& frontEnd);
    // Codes in memory, with no report.
    PairRun(PairCodes codes, PairRunOptions options, RunFrontEnd& frontEnd);
    // A data set that a data stage has made (thresholds included), and the
    // report that stage has begun, which the run goes on writing and closes
    // (none: no report; it must outlive the run).
    PairRun(DataSet data, PairRunOptions options, RunFrontEnd& frontEnd, platform::ReportWriter* report = nullptr);
    ~PairRun();
    PairRun(const PairRun&) = delete;
    PairRun& operator=(const PairRun&) = delete;

    Step next() const { return next_; }
    // The timing and the estimation take long: a front end with windows
    // takes them on a worker thread. The other steps ask the front end.
    bool takesLong() const { return next_ == Step::time || next_ == Step::estimate; }
    // Takes the next step.
    void advance();
    void runToEnd();
    // Any thread, any time: the run ends as stopped as soon as it can.
    void requestStop();
    // The next long step could not be given a thread (the system says why):
    // the run ends as the estimation's failure (run::NoThread).
    void abandon(std::string systemReason);

    const PairRecord& record() const { return record_; }
    const RunOutcome& outcome() const { return outcome_; }
    // The data set, once the data stage has made it.
    const DataSet* data() const;
    // The absolute path of the report, empty without one.
    const std::string& reportPath() const;
    // The last pass that drew a curve (the picture's), if any; by the exact
    // method its density framed as the draws' pass would be.
    const std::optional<engine::DensityPass>& lastPass() const { return lastPass_; }

private:
    struct Impl;
    void prepareFile();
    void prepareCodes();
    void takeData(DataSet data);
    void timeLikelihood();
    void confirm();
    void estimate();
    void conclude();
    void drawPasses();
    void end(RunOutcome::Ending ending, std::optional<RunProblem> problem = std::nullopt,
             RunOutcome::Cause cause = RunOutcome::Cause::none);
    void endWithProblem(RunProblem problem, RunOutcome::Cause cause);
    // Closes the report, if any: the run ends saved, or failed when it could not be completed.
    void endClosingReport(RunProblem problem, RunOutcome::Cause cause);
    void endStopped();

    std::unique_ptr<Impl> impl_;
    const PairRunOptions options_;
    RunFrontEnd& frontEnd_;
    Step next_ = Step::prepare;
    PairRecord record_;
    RunOutcome outcome_;
    std::optional<engine::DensityPass> lastPass_;
};

// Blocks on the calling thread (the main chains on their own threads or pool
// tasks, as the settings say; the exact method on the calling thread alone).
// A stop request, from any thread, ends the run as cancelled within one cell
// group of the chains. `progress` may be null and must outlive the call.
PairRecord runPair(PairCodes codes, const PairRunOptions& options = {}, std::stop_token stop = {},
                   Progress* progress = nullptr);

// The same from a data set a data stage has made (thresholds included).
PairRecord runPair(DataSet data, const PairRunOptions& options, std::stop_token stop = {},
                   Progress* progress = nullptr);

}  // namespace engine
