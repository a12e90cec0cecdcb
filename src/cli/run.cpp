#include "cli/run.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <variant>

#include "engine/pair_run.h"
#include "cli/chain_display.h"
#include "cli/draws_csv.h"
#include "cli/matrix_command.h"
#include "cli/merge_command.h"
#include "cli/messages.h"
#include "cli/offscreen_gui.h"
#include "cli/output_checks.h"
#include "cli/output_file.h"
#include "cli/seed_argument.h"
#include "platform/console.h"
#include "platform/file_access.h"
#include "platform/qt_locale.h"
#include "platform/number_text.h"
#include "platform/report_writer.h"
#include "engine/report_lines.h"
#include "texts/diagnostics_text.h"
#include "texts/file_text.h"
#include "texts/picture_text.h"
#include "texts/summary_json.h"
#include "texts/run_text.h"
#include "pictures/picture_file.h"

#ifndef POLYCHORIC_VERSION
// Has to be a string literal, because runCommandLine() joins it to its neighbours at compile time.
#define POLYCHORIC_VERSION "unknown"
#endif

namespace cli {

namespace {

std::vector<NamedOutput> outputsOf(const AnalyseRequest& r)
{
    std::vector<NamedOutput> outputs{{"report", absolutePath(r.report)}};
    if (r.picture)
        outputs.push_back({"picture", absolutePath(*r.picture)});
    if (r.draws)
        outputs.push_back({"draws", absolutePath(*r.draws)});
    if (r.summary)
        outputs.push_back({"summary", absolutePath(*r.summary)});
    return outputs;
}

// The report is refused in the words the windows use for it.
std::string refusalMessage(const OutputProblem& problem)
{
    if (problem.what == "report" && problem.kind == OutputProblem::Kind::sameAsInput)
        return texts::sameFileText(problem.path);
    if (problem.what == "report" && problem.kind == OutputProblem::Kind::cannotCreate)
        return texts::reportNotCreatedText(problem.path, texts::fileProblemText(*problem.why));
    if (problem.what == "report" && problem.kind == OutputProblem::Kind::cannotReplace)
        return texts::reportNotReplacedText(problem.path, texts::fileProblemText(*problem.why));
    return outputProblemMessage(problem);
}

// The command line's answers to the run: the outputs checked before the
// report is written, the chains' progress on the display, and, once the
// report is closed, the other outputs and the closing summary.
class AnalyseRun : public engine::RunFrontEnd {
public:
    AnalyseRun(const AnalyseRequest& request, std::stop_token stop, std::FILE* err, ProgressMode mode,
               std::FILE* out)
        : request_(request), stop_(std::move(stop)), out_(out), progress_(mode, err), chains_(progress_),
          input_(absolutePath(request.input)), outputs_(outputsOf(request))
    {
    }

    int run();

private:
    // Written aside and renamed once closed: two runs writing one report at
    // once leave one run's report, never a mixture, and a stopped run
    // replaces the earlier report only when its own is closed.
    engine::ReportAnswer chooseReport(const std::string& inputPath) override
    {
        if (auto problem = refuseOutputs(inputPath, outputs_))
            return engine::OutputsRefused{refusalMessage(*problem)};
        return engine::ReportChoice{outputs_.front().path, platform::Replacement::throughCopy};
    }
    std::string problemLine(const engine::RunProblem& problem) override
    {
        return texts::runProblemText(problem, platform::userSymbols());
    }
    engine::Progress* progress() override { return &chains_; }
    // The chains' stages begin with their chains; the exact posterior is one.
    void estimationStarts(engine::Method method) override
    {
        if (method == engine::Method::exact)
            progress_.beginStage("exact posterior", 1);
    }
    void estimated(const engine::PairRecord& record, const engine::Analysis*, platform::ReportWriter*) override
    {
        if (record.end == engine::PairEnd::completed)
            progress_.endStage(std::to_string(record.posterior.draws) + " draws");
        else if (record.method == engine::Method::exact)
            progress_.endStage("failed");
    }
    void drawingPass(std::size_t index, std::size_t count) override
    {
        if (index == 0)
            progress_.beginStage("drawing passes", 1);
        progress_.chainReached(0, static_cast<std::int32_t>(index), static_cast<std::int32_t>(count));
    }
    // As in the graph window: a bandwidth that draws no curve writes nothing.
    void undrawablePass(const engine::DensityPass& pass, engine::DensityFault fault) override
    {
        progress_.message(undrawableBandwidthMessage(pass, fault == engine::DensityFault::allZero));
    }
    void drawingPassesMade(std::size_t drawn) override
    {
        progress_.endStage(std::to_string(drawn) + (drawn == 1 ? " pass" : " passes"));
    }

    int tell(int status, const std::string& message)
    {
        progress_.message(message);
        return status;
    }
    // The outputs this run has not written that hold an earlier run's file.
    std::vector<std::string> earlierFiles() const;
    int ended(const engine::PairRun& run);
    int writeOutputs(const engine::PairRun& run);

    const AnalyseRequest& request_;
    const std::stop_token stop_;
    std::FILE* const out_;  // the closing summary; null for none
    ProgressDisplay progress_;
    ChainDisplay chains_;
    const std::string input_;
    const std::vector<NamedOutput> outputs_;
    std::vector<std::string> written_;  // the outputs besides the report written so far
};

std::vector<std::string> AnalyseRun::earlierFiles() const
{
    std::vector<std::string> earlier;
    for (const NamedOutput& o : outputs_)
        if (o.what != "report" && std::find(written_.begin(), written_.end(), o.path) == written_.end()
            && platform::fileKind(o.path) == platform::FileKind::regular)
            earlier.push_back(o.path);
    return earlier;
}

int AnalyseRun::run()
{
    // The drawing passes the graph window would make: the opening one, then
    // one per Draw with the bandwidths in order.
    // The draws are kept whether or not they are written: the exact method's
    // picture is framed by them.
    engine::PairRunOptions options;
    options.method = request_.method;
    options.keepDraws = true;
    options.bandwidths.insert(options.bandwidths.end(), request_.bandwidths.begin(), request_.bandwidths.end());
    options.settings.seed = request_.seed;
    engine::PairRun run(input_, options, *this);
    const std::stop_callback onStop(stop_, [&run] { run.requestStop(); });
    run.runToEnd();
    return ended(run);
}

int AnalyseRun::ended(const engine::PairRun& run)
{
    using Ending = engine::RunOutcome::Ending;
    const engine::RunOutcome& outcome = run.outcome();
    const std::string& reportPath = outputs_.front().path;
    const std::string why =
        outcome.problem ? texts::runProblemText(*outcome.problem, platform::userSymbols()) : std::string();
    switch (outcome.ending) {
    case Ending::quietly:
    case Ending::refused:
        return tell(kRefused, why + (outcome.cause == engine::RunOutcome::Cause::input ? matrixHint(input_) : ""));
    case Ending::reportFailed:
        // The report was written aside: the earlier one is still in its place.
        return tell(kRefused, texts::reportFailedText(reportPath, texts::fileProblemText(*outcome.reportProblem))
                                  + keptSentence(reportPath));
    case Ending::reportSaved:
        return tell(outcome.cause == engine::RunOutcome::Cause::estimationFailed ? kEstimationFailed : kDataError,
                    texts::reportSavedText(why, reportPath));
    case Ending::stopped:
        return tell(kInterrupted, stoppedMessage(reportPath, earlierFiles()));
    case Ending::completed:
        break;
    }
    const engine::PairRecord& record = run.record();
    if (const int status = writeOutputs(run); status != kCompleted)
        return status;
    progress_.note(texts::reportSavedText(std::string(), reportPath));
    if (out_) {
        for (const std::string& line : texts::runSummaryLines(*record.diagnostics, record.posterior.lower95,
                                                              record.posterior.upper95, platform::userSymbols(),
                                                              record.method))
            platform::writeText(out_, line + "\n");
        if (request_.seed)
            platform::writeText(out_, seedNote(*request_.seed) + "\n");
        std::fflush(out_);
    }
    // Everything else is written; the refused bandwidth was the caller's mistake.
    return record.undrawable.empty() ? kCompleted : kUsage;
}

int AnalyseRun::writeOutputs(const engine::PairRun& run)
{
    const std::optional<engine::DensityPass>& last = run.lastPass();
    for (const NamedOutput& o : outputs_) {
        if (o.what == "report")
            continue;
        if (stop_.stop_requested())
            return tell(kInterrupted, stoppedMessage(outputs_.front().path, earlierFiles()));
        if (o.what == "picture" && !last) {
            tell(kUsage, noPictureMessage(o.path));
            continue;
        }
        std::optional<std::string> problem;
        if (o.what == "picture") {
            const OffscreenGui gui;
            const QString path = QString::fromStdString(o.path);
            if (const auto unwritten =
                    pictures::writePicture(path, pictures::pictureFormatFor(path).value_or(pictures::PictureFormat::Bmp),
                                         QSize(request_.size.width, request_.size.height), *last))
                problem = texts::pictureProblemText(*unwritten);
        } else {
            const std::optional<platform::FileProblem> unwritten =
                o.what == "draws" ? writeWholeFile(o.path, drawsCsv(run.record().chains))
                                  : writeWholeFile(o.path, texts::summaryJson(run.record(), {POLYCHORIC_VERSION, input_}));
            if (unwritten)
                problem = texts::fileProblemText(*unwritten);
        }
        if (problem)
            return tell(kRefused, outputFailedMessage(o.what, o.path, *problem));
        written_.push_back(o.path);
    }
    return kCompleted;
}

// Asks about standard error because progress goes there: with standard output sent to a file, a
// terminal still gets the redrawn line.
ProgressMode progressMode(bool quiet)
{
    if (quiet)
        return ProgressMode::quiet;
    return platform::standardErrorIsTerminal() ? ProgressMode::terminalLine : ProgressMode::plainLines;
}

}  // namespace

// The request is used by reference, which is enough because the run ends before this returns.
int analyse(const AnalyseRequest& request, std::stop_token stop, std::FILE* err, ProgressMode mode, std::FILE* out)
{
    AnalyseRun command(request, std::move(stop), err, mode, out);
    return command.run();
}

int runCommandLine(const std::vector<std::string>& args)
{
    const Command parsed = parseArguments(args);
    if (std::holds_alternative<ShowHelp>(parsed)) {
        platform::writeText(stdout, helpText());
        return kCompleted;
    }
    if (std::holds_alternative<ShowVersion>(parsed)) {
        platform::writeText(stdout, "polychoric-bayes " POLYCHORIC_VERSION "\n");
        return kCompleted;
    }
    if (const auto* mistake = std::get_if<UsageError>(&parsed)) {
        platform::writeText(stderr, "polychoric-bayes: " + mistake->message + "\n" + usageText());
        return kUsage;
    }
    std::stop_source stop;
    if (const auto* matrixRequest = std::get_if<MatrixRequest>(&parsed)) {
        const platform::InterruptWatch watch([&stop] { stop.request_stop(); });
        return runMatrixCommand(*matrixRequest, stop.get_token(), stderr, progressMode(matrixRequest->quiet));
    }
    if (const auto* mergeRequest = std::get_if<MergeRequest>(&parsed))
        return runMergeCommand(*mergeRequest, stderr, progressMode(mergeRequest->quiet));
    const AnalyseRequest& request = std::get<AnalyseRequest>(parsed);
    // Before any worker thread exists, so that every thread leaves Ctrl-C to it.
    const platform::InterruptWatch watch([&stop] { stop.request_stop(); });
    return analyse(request, stop.get_token(), stderr, progressMode(request.quiet), request.quiet ? nullptr : stdout);
}

int commandLineMain(int argc, char** argv)
{
    // Before any thread reads the symbols, as in the windows: the report's,
    // plain where the report's encoding cannot hold the regional ones.
    platform::setUserSymbols(platform::systemReportSymbols());
    // Skips the program's name: an argc of 3 gives two arguments. It needs an argc of at least 1.
    return runCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}

}  // namespace cli
