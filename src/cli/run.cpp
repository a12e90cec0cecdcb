#include "cli/run.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <variant>

#include "engine/data_stage.h"
#include "engine/input_file.h"
#include "cli/draws_csv.h"
#include "cli/estimation.h"
#include "cli/exact_estimation.h"
#include "cli/matrix_command.h"
#include "cli/merge_command.h"
#include "cli/messages.h"
#include "cli/offscreen_gui.h"
#include "cli/output_checks.h"
#include "cli/output_file.h"
#include "cli/seed_argument.h"
#include "cli/summary_json.h"
#include "platform/console.h"
#include "platform/file_access.h"
#include "platform/qt_locale.h"
#include "platform/report_writer.h"
#include "engine/report_lines.h"
#include "texts/diagnostics_text.h"
#include "pictures/picture_file.h"

#ifndef POLYCHORIC_VERSION
#define POLYCHORIC_VERSION "unknown"
#endif

namespace cli {

namespace {

// The default text of the graph window's bandwidth box, as a number.
constexpr double kOpeningBandwidth = 0.005;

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
        return engine::sameFileMessage(problem.path);
    if (problem.what == "report" && problem.kind == OutputProblem::Kind::cannotCreate)
        return engine::cannotCreateMessage(problem.path, problem.reason);
    return outputProblemMessage(problem);
}

DataFacts dataFacts(const engine::InputHeader& header, const engine::DataSet& d)
{
    return {d.N,
            d.Kx,
            d.Ky,
            header.firstName,
            header.secondName,
            d.r,
            d.cumx,
            d.cumy,
            d.Cx,
            d.Cy};
}

class AnalyseRun {
public:
    AnalyseRun(const AnalyseRequest& request, std::stop_token stop, std::FILE* err, ProgressMode mode,
               std::FILE* out)
        : request_(request), stop_(std::move(stop)), out_(out), progress_(mode, err),
          input_(absolutePath(request.input)), outputs_(outputsOf(request))
    {
    }

    int run();

private:
    int tell(int status, const std::string& message)
    {
        progress_.message(message);
        return status;
    }
    // Closes the report; `status` unless the report could not be completed.
    int closeReport(int status, const std::string& message)
    {
        if (auto problem = report_.close())
            return reportFailed(*problem);
        return tell(status, message);
    }
    // The report was written aside: the earlier one is still in its place.
    int reportFailed(const platform::FileProblem& problem)
    {
        return tell(kRefused,
                    engine::reportFailedMessage(report_.path(), problem.reason) + keptSentence(report_.path()));
    }
    // The stopped report ends as the windows end theirs, and replaces the
    // earlier one whole, as a finished one would.
    int stopped()
    {
        report_.writeLine(engine::stoppedLine());
        return closeReport(kInterrupted, stoppedMessage(report_.path(), earlierFiles()));
    }
    // The outputs this run has not written that hold an earlier run's file.
    std::vector<std::string> earlierFiles() const;
    int writeOutputs(const EstimationOutcome& estimation, const std::optional<distri::DensityPass>& last);
    int runExactly(const engine::DataSet& data);
    // After the report is closed: the other outputs, the saved note and the
    // closing summary; `status` unless an output failed.
    int finish(const EstimationOutcome& estimation, const std::optional<distri::DensityPass>& last, int status);

    const AnalyseRequest& request_;
    const std::stop_token stop_;
    std::FILE* const out_;  // the closing summary; null for none
    ProgressDisplay progress_;
    const std::string input_;
    const std::vector<NamedOutput> outputs_;
    platform::ReportWriter report_;
    std::vector<std::string> written_;  // the outputs besides the report written so far
    AnalysisRecord record_;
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
    auto first = engine::readFirstPass(input_);
    if (auto* problem = std::get_if<engine::InputProblem>(&first))
        return tell(kRefused, engine::describeProblem(input_, *problem) + matrixHint(input_));
    const engine::InputHeader header = std::get<engine::InputHeader>(first);
    if (auto problem = engine::refuseDeclaredSizes(header))
        return tell(kRefused, engine::describeProblem(input_, *problem));
    if (auto problem = refuseOutputs(input_, outputs_))
        return tell(kRefused, refusalMessage(*problem));

    engine::SecondPass fin;
    if (auto problem = fin.open(input_, header.encoding))
        return tell(kRefused, engine::cannotOpenMessage(input_, problem->reason));
    const std::string& reportPath = outputs_.front().path;
    // Written aside and renamed once closed: two runs writing one report at
    // once leave one run's report, never a mixture, and a stopped run
    // replaces the earlier report only when its own is closed.
    if (auto problem = report_.create(reportPath, platform::Replacement::throughCopy)) {
        fin.close();
        return tell(kRefused, engine::cannotCreateMessage(reportPath, problem->reason));
    }
    engine::writeReportStart(report_, input_);
    const engine::DataStageOutcome data = engine::runDataStage(input_, header, fin, report_);
    if (data.end != engine::DataStageEnd::ready)
        return closeReport(kDataError, engine::reportSavedMessage(data.lead, reportPath));
    // Each finished section goes to disk at once, as in the windows; a
    // report that cannot be written (a full disk) ends the run before the
    // estimation's minutes are spent.
    if (!report_.flush())
        return closeReport(kRefused, {});
    if (stop_.stop_requested())
        return stopped();

    record_.programVersion = POLYCHORIC_VERSION;
    record_.inputPath = input_;
    record_.seed = request_.seed;
    record_.data = dataFacts(header, data.data);
    if (request_.method == engine::Method::exact)
        return runExactly(data.data);

    Estimation estimation(data.data, request_.seed);
    const std::stop_callback onStop(stop_, [&estimation] { estimation.requestStop(); });
    const EstimationOutcome outcome = estimation.run(progress_);
    if (outcome.end == EstimationEnd::cancelled)
        return stopped();
    if (outcome.end == EstimationEnd::failed) {
        report_.writeLine(outcome.failureLine);
        return closeReport(kEstimationFailed, engine::reportSavedMessage(outcome.failureLine, reportPath));
    }
    for (const std::string& line : outcome.summaryLines)
        report_.writeLine(line);
    report_.flush();

    // The drawing passes the graph window would make: the opening one, then
    // one per Draw with the bandwidths in order.
    std::vector<double> bandwidths{kOpeningBandwidth};
    bandwidths.insert(bandwidths.end(), request_.bandwidths.begin(), request_.bandwidths.end());
    progress_.beginStage("drawing passes", 1);
    std::optional<distri::DensityPass> last;
    bool refusedPass = false;
    for (std::size_t i = 0; i < bandwidths.size(); ++i) {
        if (stop_.stop_requested())
            return stopped();
        progress_.chainReached(0, static_cast<std::int32_t>(i), static_cast<std::int32_t>(bandwidths.size()));
        distri::DensityPass pass = estimation.densityPass(bandwidths[i]);
        // As in the graph window: a bandwidth that draws no curve writes nothing.
        if (const distri::DensityFault fault = distri::densityFault(pass); fault != distri::DensityFault::none) {
            progress_.message(undrawableBandwidthMessage(pass, fault == distri::DensityFault::allZero));
            refusedPass = true;
            continue;
        }
        for (const std::string& line : estimation.passLines(pass))
            report_.writeLine(line);
        report_.flush();
        record_.passes.push_back({pass.kw, pass.rho_MAP});
        last = std::move(pass);
    }
    progress_.endStage(std::to_string(record_.passes.size()) + (record_.passes.size() == 1 ? " pass" : " passes"));

    if (auto problem = report_.close())
        return reportFailed(*problem);

    record_.tuning = outcome.tuning;
    record_.mainStart = outcome.mainStart;
    record_.mainProposalSd = outcome.mainProposalSd;
    record_.chains = outcome.chains;
    record_.posterior = outcome.posterior;
    record_.diagnostics = estimation.diagnostics();
    // Everything else is written; the refused bandwidth was the caller's mistake.
    return finish(outcome, last, refusedPass ? kUsage : kCompleted);
}

// The exact posterior instead of the chains: its lines after the data
// section, and its draws and density for the files.
int AnalyseRun::runExactly(const engine::DataSet& data)
{
    progress_.beginStage("exact posterior", 1);
    const ExactEstimation exact = estimateExactly(data, request_.seed);
    if (exact.outcome.end == EstimationEnd::failed) {
        progress_.endStage("failed");
        report_.writeLine(exact.outcome.failureLine);
        return closeReport(kEstimationFailed, engine::reportSavedMessage(exact.outcome.failureLine, outputs_.front().path));
    }
    progress_.endStage(std::to_string(exact.outcome.posterior.draws) + " draws");
    for (const std::string& line : exact.outcome.summaryLines)
        report_.writeLine(line);
    if (auto problem = report_.close())
        return reportFailed(*problem);
    record_.method = engine::Method::exact;
    record_.exactMap = exact.mode;
    record_.chains = exact.outcome.chains;
    record_.posterior = exact.outcome.posterior;
    record_.diagnostics = exact.diagnostics;
    return finish(exact.outcome, exact.pass, kCompleted);
}

int AnalyseRun::finish(const EstimationOutcome& estimation, const std::optional<distri::DensityPass>& last,
                       int status)
{
    if (const int written = writeOutputs(estimation, last); written != kCompleted)
        return written;
    progress_.note(engine::reportSavedMessage(std::string(), outputs_.front().path));
    if (out_) {
        for (const std::string& line : texts::runSummaryLines(*record_.diagnostics, record_.posterior.lower95,
                                                              record_.posterior.upper95, platform::userSymbols(),
                                                              record_.method))
            platform::writeText(out_, line + "\n");
        if (request_.seed)
            platform::writeText(out_, seedNote(*request_.seed) + "\n");
        std::fflush(out_);
    }
    return status;
}

int AnalyseRun::writeOutputs(const EstimationOutcome& estimation, const std::optional<distri::DensityPass>& last)
{
    for (const NamedOutput& o : outputs_) {
        if (o.what == "report")
            continue;
        if (stop_.stop_requested())
            return tell(kInterrupted, stoppedMessage(outputs_.front().path, earlierFiles()));
        if (o.what == "picture" && !last) {
            tell(kUsage, noPictureMessage(o.path));
            continue;
        }
        std::optional<platform::FileProblem> problem;
        if (o.what == "picture") {
            const OffscreenGui gui;
            const QString path = QString::fromStdString(o.path);
            if (const auto unwritten =
                    distri::writePicture(path, distri::pictureFormatFor(path).value_or(distri::PictureFormat::Bmp),
                                         QSize(request_.size.width, request_.size.height), *last))
                problem = platform::FileProblem{0, unwritten->reason.toStdString()};
        } else if (o.what == "draws") {
            problem = writeWholeFile(o.path, drawsCsv(estimation.chains));
        } else {
            problem = writeWholeFile(o.path, summaryJson(record_));
        }
        if (problem)
            return tell(kRefused, outputFailedMessage(o.what, o.path, problem->reason));
        written_.push_back(o.path);
    }
    return kCompleted;
}

ProgressMode progressMode(bool quiet)
{
    if (quiet)
        return ProgressMode::quiet;
    return platform::standardErrorIsTerminal() ? ProgressMode::terminalLine : ProgressMode::plainLines;
}

}  // namespace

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
    return runCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}

}  // namespace cli
