/*
 * Drives one pair from its input to a filled record as a state machine: advance() runs the step
 * held in next_, and that step either sets the following one or ends the run through end(), which
 * sets done. A file goes through prepare, on request time and confirm, then estimate and conclude;
 * codes and ready data sets go from prepare straight to estimate. The steps hand work on through
 * impl_ (the data set, then the analysis or the exact posterior) and gather figures in record_ and
 * the ending in outcome_. A stop request is a flag checked at set points and forwarded to the
 * chains while they run.
 */
#include "engine/pair_run.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <variant>

#include "engine/analysis.h"
#include "engine/analysis_diagnostics.h"
#include "engine/data_stage.h"
#include "engine/exact_draws.h"
#include "engine/exact_fit.h"
#include "engine/exact_pass.h"
#include "engine/exact_posterior.h"
#include "engine/exact_run.h"
#include "engine/input_file.h"
#include "engine/report_lines.h"
#include "engine/run_time_estimate.h"
#include "platform/file_access.h"
#include "platform/number_text.h"
#include "platform/report_writer.h"

namespace engine {

namespace {

// The values are matched to PairDataFacts by position. The last four are all vectors of double, so
// a changed field order there would still compile and swap them silently.
PairDataFacts factsOf(const DataSet& d)
{
    return {d.N, d.Kx, d.Ky, d.firstName, d.secondName, d.r, d.cumx, d.cumy, d.Cx, d.Cy};
}

std::vector<double> gridOf(const engine::DensityPass& pass)
{
    std::vector<double> grid;
    // The bound is inclusive: kGridIntervals intervals have one more end point than their number,
    // so both ends of the range are in the grid.
    for (std::int32_t i = 0; i <= engine::kGridIntervals; ++i)
        grid.push_back(engine::gridPoint(i, pass.lower, pass.range));
    return grid;
}

// Call it only after the analysis has completed, since results() is dereferenced unchecked.
void takeResults(const Analysis& analysis, const PairRunOptions& options, PairRecord& out)
{
    const Results& r = *analysis.results();
    // Raised before use, so the first entry of the history becomes cycle 1.
    std::int32_t cycle = 0;
    for (const MyMCMC::TuningCycle& c : r.tuning.history)
        out.tuning.push_back({++cycle, c.start, c.sgm, c.accepted, MyMCMC::kTuningIterations});
    out.mainStart = r.tuning.start;
    out.mainProposalSd = r.tuning.sgm;
    // The iteration and acceptance counts are kept in either case; without keepDraws the states
    // stay an empty vector, so an empty `states` does not mean a chain of no iterations.
    for (const MainChain& c : r.chains)
        out.chains.push_back({static_cast<std::int32_t>(c.states.size()), c.accepted,
                              options.keepDraws ? c.states : std::vector<double>{}});
    const MyMCMC::PosteriorSummary& s = r.summary;
    out.posterior = {static_cast<std::int32_t>(r.pooled.size()), s.mean, s.Q1, s.Med, s.Q3, s.L95, s.U95};
    out.diagnostics = diagnose(analysis);
}

// The exact posterior in the record's terms; the posterior itself for the
// report's lines and the picture.
std::optional<ExactPosterior> runExactly(const DataSet& data, const PairRunOptions& options, PairRecord& out)
{
    std::variant<ExactPosterior, Failure> run = runExactPosterior(data);
    // On failure the record gets the end and the reason, and the empty return leaves impl_->exact
    // unset; conclude() then takes its failed branch and never reads the posterior.
    if (const Failure* failure = std::get_if<Failure>(&run)) {
        out.end = PairEnd::failed;
        out.failure = *failure;
        return std::nullopt;
    }
    const ExactPosterior& post = std::get<ExactPosterior>(run);
    if (options.keepDraws)
        for (std::vector<double>& draws : exactDraws(post, options.settings.seed)) {
            // The braces evaluate from left to right, so the size is read before the vector is
            // moved into the third field.
            out.chains.push_back({static_cast<std::int32_t>(draws.size()), 0, std::move(draws)});
            // Sums the draws over the chains: two chains of 1000 states would give 2000. Without
            // keepDraws the loop is skipped and the count stays 0.
            out.posterior.draws += out.chains.back().iterations;
        }
    const MyMCMC::PosteriorSummary s = exactSummary(post);
    // The whole struct is assigned anew, so the count summed above is passed back in as the first
    // value; leaving it out would lose it.
    out.posterior = {out.posterior.draws, s.mean, s.Q1, s.Med, s.Q3, s.L95, s.U95};
    out.exactMode = post.mode;
    out.diagnostics = exactDiagnostics(data, post);
    out.end = PairEnd::completed;
    return post;
}

// The exact density framed as the draws' pass would be: the smallest and
// largest draw rounded out to tenths.
engine::DensityPass exactPass(const ExactPosterior& post, const std::vector<MainChainFacts>& chains)
{
    // The start values are the ends of a correlation's range, reversed, so that the first chain
    // replaces both. Chains spanning 0.31 to 0.48 and 0.29 to 0.52 give 0.29 and 0.52. Each chain
    // must hold at least one state, because the results of min_element and max_element are
    // dereferenced; conclude() calls this only when the draws were kept.
    double smallest = 1.0;
    double largest = -1.0;
    for (const MainChainFacts& c : chains) {
        smallest = std::min(smallest, *std::min_element(c.states.begin(), c.states.end()));
        largest = std::max(largest, *std::max_element(c.states.begin(), c.states.end()));
    }
    return exactDensityPass(post, smallest, largest);
}

// A front end that asks nothing and shows nothing but the given progress.
class SilentFrontEnd : public RunFrontEnd {
public:
    explicit SilentFrontEnd(Progress* progress) : progress_(progress) {}
    Progress* progress() override { return progress_; }
    // Never asked: there is no report.
    std::string problemLine(const RunProblem&) override { return {}; }

private:
    Progress* progress_;
};

}  // namespace

// The state that the steps pass to one another. Which of inputPath, codes and data the constructor
// fills decides the route that the prepare step takes.
struct PairRun::Impl {
    std::string inputPath;             // empty for codes in memory
    std::optional<PairCodes> codes;    // until the data set is made of them
    // Emptied again when the chains' analysis takes the data set over; by the exact method it
    // stays here to the end.
    std::optional<DataSet> data;       // the data set, once made
    // Does not own: it points either to ownReport or to the caller's writer, and null means a run
    // without a report, which the code that writes or closes tests for.
    platform::ReportWriter* report = nullptr;  // open from its choice to the run's end
    std::unique_ptr<platform::ReportWriter> ownReport;  // the report of a file's run
    // Seconds for one evaluation of the likelihood, measured by the time step and shown to the
    // front end by confirm; 0 when the measurement failed.
    double perEvaluation = 0.0;
    std::stop_source stop;
    std::unique_ptr<Analysis> analysis;  // the chains' analysis, from the estimation step on
    std::optional<ExactPosterior> exact;  // the exact method's posterior, once computed
    // Stays empty; it gives reportPath() something lasting to return by reference when there is no
    // report.
    std::string noPath;
};

PairRun::PairRun(std::string inputPath, PairRunOptions options, RunFrontEnd& frontEnd)
    : impl_(std::make_unique<Impl>()), options_(std::move(options)), frontEnd_(frontEnd)
{
    impl_->inputPath = std::move(inputPath);
    record_.method = options_.method;
    record_.seed = options_.settings.seed;
}

PairRun::PairRun(PairCodes codes, PairRunOptions options, RunFrontEnd& frontEnd)
    : impl_(std::make_unique<Impl>()), options_(std::move(options)), frontEnd_(frontEnd)
{
    impl_->codes = std::move(codes);
    record_.method = options_.method;
    record_.seed = options_.settings.seed;
}

PairRun::PairRun(DataSet data, PairRunOptions options, RunFrontEnd& frontEnd, platform::ReportWriter* report)
    : impl_(std::make_unique<Impl>()), options_(std::move(options)), frontEnd_(frontEnd)
{
    impl_->report = report;
    record_.method = options_.method;
    record_.seed = options_.settings.seed;
    // Taken here and not in the prepare step, so data() and the record's facts can be read before
    // the first advance().
    takeData(std::move(data));
}

PairRun::~PairRun() = default;

// Looks in the analysis first, because estimate() moves the data set into it. A pointer obtained
// before the chains' estimation therefore must not be used after it; ask again.
const DataSet* PairRun::data() const
{
    if (impl_->analysis)
        return &impl_->analysis->data();
    return impl_->data ? &*impl_->data : nullptr;
}

const std::string& PairRun::reportPath() const { return impl_->report ? impl_->report->path() : impl_->noPath; }

// The estimation step passes the request on to the analysis (estimate()).
void PairRun::requestStop() { impl_->stop.request_stop(); }

void PairRun::runToEnd()
{
    // Ends because each path through the steps moves next_ forward, and every ending goes through
    // end().
    while (next_ != Step::done)
        advance();
}

void PairRun::advance()
{
    switch (next_) {
    case Step::prepare:
        // Codes and a ready data set are tested before the file, which is the remaining case; the
        // return inside each case keeps one call to one step.
        if (impl_->codes)
            return prepareCodes();
        if (impl_->data)  // made by the caller's data stage
            return void(next_ = Step::estimate);
        return prepareFile();
    case Step::time:
        return timeLikelihood();
    case Step::confirm:
        return confirm();
    case Step::estimate:
        return estimate();
    case Step::conclude:
        return conclude();
    case Step::done:
        throw std::logic_error("engine::PairRun::advance after the run's end");
    }
}

void PairRun::takeData(DataSet data)
{
    // The facts are copied before the data set is moved away; the other order would read a
    // moved-from object.
    record_.data = factsOf(data);
    impl_->data = std::move(data);
}

// The single place that sets done. It leaves record_.end alone, so a caller that knows how the
// pair ended sets that itself beforehand.
void PairRun::end(RunOutcome::Ending ending, std::optional<RunProblem> problem, RunOutcome::Cause cause)
{
    outcome_.ending = ending;
    outcome_.problem = std::move(problem);
    outcome_.cause = cause;
    next_ = Step::done;
}

// The report's last line is the problem's, in the front end's words.
void PairRun::endWithProblem(RunProblem problem, RunOutcome::Cause cause)
{
    // The line is written before the problem is moved on into the outcome, and before the close
    // that follows in endClosingReport().
    if (impl_->report)
        impl_->report->writeLine(frontEnd_.problemLine(problem));
    endClosingReport(std::move(problem), cause);
}

void PairRun::endClosingReport(RunProblem problem, RunOutcome::Cause cause)
{
    if (platform::ReportWriter* report = impl_->report)
        if (auto closed = report->close()) {
            // The problem and its cause are kept beside the report's fault, so the front end can
            // tell both why the run ended early and that the report is not whole.
            outcome_.reportProblem = std::move(closed);
            return end(RunOutcome::Ending::reportFailed, std::move(problem), cause);
        }
    end(RunOutcome::Ending::reportSaved, std::move(problem), cause);
}

// The stopped report ends as the windows end theirs, and replaces the
// earlier one whole, as a finished one would.
void PairRun::endStopped()
{
    record_.end = PairEnd::cancelled;
    if (platform::ReportWriter* report = impl_->report) {
        report->writeLine(stoppedLine());
        if (auto problem = report->close()) {
            outcome_.reportProblem = std::move(problem);
            return end(RunOutcome::Ending::reportFailed);
        }
    }
    end(RunOutcome::Ending::stopped);
}

void PairRun::prepareCodes()
{
    // A reference into impl_->codes: the sizes and names are copied from it first, then its
    // content is moved out, and only then is the optional reset.
    PairCodes& codes = *impl_->codes;
    // A refused pair's record names its sizes and variables, not its numbers.
    record_.data.N = static_cast<std::int32_t>(codes.X.size());
    record_.data.Kx = codes.Kx;
    record_.data.Ky = codes.Ky;
    record_.data.firstName = codes.firstName;
    record_.data.secondName = codes.secondName;
    std::variant<DataSet, EstimationProblem> data = pairDataSet(std::move(codes));
    impl_->codes.reset();
    if (auto* refused = std::get_if<EstimationProblem>(&data)) {
        record_.end = PairEnd::refused;
        // Copied into the record before the next line moves the same object into the outcome.
        record_.refusal = *refused;
        return end(RunOutcome::Ending::reportSaved, std::move(*refused), RunOutcome::Cause::dataStage);
    }
    takeData(std::move(std::get<DataSet>(data)));
    next_ = Step::estimate;
}

void PairRun::prepareFile()
{
    const std::string& input = impl_->inputPath;
    auto first = readFirstPass(input);
    if (auto* problem = std::get_if<InputProblem>(&first))
        return end(RunOutcome::Ending::refused, run::InputFault{input, std::move(*problem)}, RunOutcome::Cause::input);
    // Copied out of the variant; its encoding opens the second pass and its sizes go to the data
    // stage.
    const InputHeader header = std::get<InputHeader>(first);
    if (auto problem = refuseDeclaredSizes(header))
        return end(RunOutcome::Ending::refused, run::InputFault{input, std::move(*problem)});

    // Opened before the front end is asked for a report, so a file that can't be opened again is
    // refused without a question and without a report being created.
    SecondPass fin;
    if (auto problem = fin.open(input, header.encoding))
        return end(RunOutcome::Ending::refused, run::InputNotOpened{input, std::move(*problem)});
    ReportAnswer answer = frontEnd_.chooseReport(input);
    if (std::holds_alternative<NoReport>(answer)) {
        fin.close();
        return end(RunOutcome::Ending::quietly);
    }
    if (auto* refused = std::get_if<OutputsRefused>(&answer)) {
        fin.close();
        return end(RunOutcome::Ending::refused, std::move(*refused));
    }
    const ReportChoice& choice = std::get<ReportChoice>(answer);
    auto report = std::make_unique<platform::ReportWriter>();
    if (auto problem = report->create(choice.path, choice.replacement)) {
        fin.close();
        return end(RunOutcome::Ending::refused,
                   run::ReportNotCreated{choice.path, std::move(*problem), platform::holdsAFile(choice.path)});
    }
    // Installed only once it has been created. Until then impl_->report is null, so the earlier
    // endings have nothing to close and reportPath() is empty.
    impl_->ownReport = std::move(report);
    impl_->report = impl_->ownReport.get();
    platform::ReportWriter& r = *impl_->report;
    writeReportStart(r, input);
    DataStageOutcome stage = runDataStage(header, fin, r);
    // Three ways of not being ready: faulty codes, which the stage has already listed in the
    // report; trouble with the input itself, where the flag tells a file that changed between the
    // passes; and otherwise a refusal of the numbers, which must then be present because it is
    // dereferenced.
    if (stage.end != DataStageEnd::ready) {
        record_.end = PairEnd::refused;
        record_.refusal = stage.refusal;
        // The faulty lines are the report's last: no line of the problem's.
        if (stage.end == DataStageEnd::dataErrors)
            return endClosingReport(run::CodesOutOfRange{}, RunOutcome::Cause::dataStage);
        if (stage.inputProblem)
            return endWithProblem(run::InputFault{input, std::move(*stage.inputProblem),
                                                  stage.end == DataStageEnd::inputChanged},
                                  RunOutcome::Cause::dataStage);
        return endWithProblem(std::move(*stage.refusal), RunOutcome::Cause::dataStage);
    }
    // Each finished section goes to disk at once: a run that ends abnormally
    // later still leaves what it had written.
    if (std::optional<platform::FileProblem> unwritten = r.flush(); unwritten && options_.endsOnUnwritableReport) {
        r.close();  // fails as the flush did; the first failure is the one to tell
        outcome_.reportProblem = std::move(unwritten);
        return end(RunOutcome::Ending::reportFailed);
    }
    // Catches a request made while the report was being chosen or the data stage ran, before any
    // estimation starts. The report exists by now, so it ends with the stopped line.
    if (impl_->stop.stop_requested())
        return endStopped();
    takeData(std::move(stage.data));
    // The timing serves only the question in confirm(), so it is skipped for a front end that does
    // not ask.
    next_ = frontEnd_.asksBeforeLongRuns() ? Step::time : Step::estimate;
}

// One evaluation of a large table takes seconds; a failure here is left to
// the estimation, which reports it.
void PairRun::timeLikelihood()
{
    // Nothing may escape from this step: whatever is thrown becomes a time of 0, and the run goes
    // on to the question.
    try {
        impl_->perEvaluation = secondsPerLikelihood(*impl_->data);
    } catch (...) {
        impl_->perEvaluation = 0.0;
    }
    next_ = Step::confirm;
}

void PairRun::confirm()
{
    if (!frontEnd_.startsLongRun(*impl_->data, impl_->perEvaluation)) {
        // Declining counts as cancelled in the record but not as stopped in the outcome: the
        // report closes with the problem's line, and the cause is `declined`.
        record_.end = PairEnd::cancelled;
        return endWithProblem(run::NotStarted{}, RunOutcome::Cause::declined);
    }
    next_ = Step::estimate;
}

// Goes straight to done without conclude(), so the front end's estimated() is not called for a run
// abandoned here.
void PairRun::abandon(std::string systemReason)
{
    record_.end = PairEnd::failed;
    endWithProblem(run::NoThread{std::move(systemReason)}, RunOutcome::Cause::estimationFailed);
}

void PairRun::estimate()
{
    // Set before the work, so each return below leads to conclude(), which reads record_.end to
    // choose the ending.
    next_ = Step::conclude;
    frontEnd_.estimationStarts(options_.method);
    if (options_.method == Method::exact) {
        // runExactly() is not handed the stop request, so by this method it is heeded here, before
        // the computation begins, and not during it.
        if (impl_->stop.stop_requested())
            record_.end = PairEnd::cancelled;
        else
            impl_->exact = runExactly(*impl_->data, options_, record_);
        return;
    }
    // The analysis takes the data set by move; the reset that follows makes the optional empty, so
    // data() and later steps cannot mistake the moved-from object for a data set.
    impl_->analysis = std::make_unique<Analysis>(std::move(*impl_->data), options_.settings);
    impl_->data.reset();
    Analysis& analysis = *impl_->analysis;
    // Also a request that came before this step.
    const std::stop_callback forward(impl_->stop.get_token(), [&analysis] { analysis.requestStop(); });
    switch (analysis.run(frontEnd_.progress())) {
    case RunEnd::completed:
        takeResults(analysis, options_, record_);
        record_.end = PairEnd::completed;
        return;
    case RunEnd::failed:
        record_.end = PairEnd::failed;
        record_.failure = *analysis.failure();
        return;
    default:
        record_.end = PairEnd::cancelled;
        return;
    }
}

void PairRun::conclude()
{
    platform::ReportWriter* report = impl_->report;
    // Must come first: a cancelled run has neither a summary nor an exact posterior to write.
    if (record_.end == PairEnd::cancelled)
        return endStopped();
    const Analysis* analysis = impl_->analysis.get();
    if (record_.end == PairEnd::failed) {
        // The front end sees the failed record while the report is still open; the failure's own
        // line is written after that and closes it.
        frontEnd_.estimated(record_, analysis, report);
        return endWithProblem(*record_.failure, RunOutcome::Cause::estimationFailed);
    }
    const platform::RegionalSymbols& symbols = platform::userSymbols();
    // A null analysis marks the exact method here, since only the chains' branch of estimate()
    // creates one.
    if (report) {
        // The exact method names itself and gives its mode as the MAP, where
        // the chains' report leaves that to the drawing passes.
        for (const std::string& line : analysis ? summaryLines(analysis->results()->summary, symbols)
                                                : exactSummaryLines(*impl_->exact, symbols))
            report->writeLine(line);
        report->flush();
    }
    // Set before estimated() is called, so the front end can already use lastPass() there. Without
    // kept draws there is no smallest and largest draw to frame it, and lastPass_ stays empty.
    if (impl_->exact && options_.keepDraws)
        lastPass_ = exactPass(*impl_->exact, record_.chains);
    frontEnd_.estimated(record_, analysis, report);
    if (analysis && !options_.bandwidths.empty()) {
        drawPasses();
        // A stop between passes has already closed the report and set the outcome; going on would
        // close it a second time and turn `stopped` into `completed`.
        if (next_ == Step::done)
            return;
    }
    if (report) {
        if (auto problem = report->close()) {
            outcome_.reportProblem = std::move(problem);
            return end(RunOutcome::Ending::reportFailed);
        }
    }
    end(RunOutcome::Ending::completed);
}

// The drawing passes the graph window would make, in order; as there, a
// bandwidth that draws no curve writes nothing and gives no MAP.
void PairRun::drawPasses()
{
    const Analysis& analysis = *impl_->analysis;
    platform::ReportWriter* report = impl_->report;
    const std::vector<double>& bandwidths = options_.bandwidths;
    for (std::size_t i = 0; i < bandwidths.size(); ++i) {
        // Checked before each pass, so a request takes effect between two curves and the passes
        // already made stay in the record.
        if (impl_->stop.stop_requested())
            return endStopped();
        frontEnd_.drawingPass(i, bandwidths.size());
        engine::DensityPass pass = analysis.densityPass(bandwidths[i]);
        // An undrawable bandwidth is only noted. With three bandwidths of which the second draws
        // no curve, `passes` gets two entries and `undrawable` one, and lastPass_ is the third.
        if (const engine::DensityFault fault = engine::densityFault(pass); fault != engine::DensityFault::none) {
            frontEnd_.undrawablePass(pass, fault);
            record_.undrawable.push_back(bandwidths[i]);
            continue;
        }
        if (report) {
            for (const std::string& line : drawingPassLines(pass.kw, pass.rho_MAP, platform::userSymbols()))
                report->writeLine(line);
            report->flush();
        }
        // Copies the grid and density into the record before the next line moves the pass into
        // lastPass_; swapping the two lines would record a moved-from density.
        record_.passes.push_back({pass.kw, pass.rho_MAP, gridOf(pass), pass.d});
        lastPass_ = std::move(pass);
    }
    // Counts the curves drawn, not the bandwidths asked for.
    frontEnd_.drawingPassesMade(record_.passes.size());
}

namespace {

// Codes or a data set, every step on the calling thread, no report.
template <class Source>
PairRecord runSilently(Source source, const PairRunOptions& options, std::stop_token stop, Progress* progress)
{
    SilentFrontEnd frontEnd(progress);
    PairRun run(std::move(source), options, frontEnd);
    // Declared after the run, so it is destroyed first, and its destructor waits for a callback
    // running on another thread; the lambda's reference to the run stays valid. A token already
    // stopped sets the request before the first step.
    const std::stop_callback forward(stop, [&run] { run.requestStop(); });
    run.runToEnd();
    // record() gives a reference into the local run, so the return value is a copy made before the
    // run is destroyed.
    return run.record();
}

}  // namespace

PairRecord runPair(DataSet data, const PairRunOptions& options, std::stop_token stop, Progress* progress)
{
    return runSilently(std::move(data), options, std::move(stop), progress);
}

PairRecord runPair(PairCodes codes, const PairRunOptions& options, std::stop_token stop, Progress* progress)
{
    return runSilently(std::move(codes), options, std::move(stop), progress);
}

}  // namespace engine
