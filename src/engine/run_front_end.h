// What a front end answers and is told while one pair runs (engine/pair_run.h):
// the report's place, whether a long estimation may start, the progress, and
// the results while the report is still open. Each call comes on the thread
// that takes the run's quick steps; a front end answers only what it asks the
// user and leaves the order of the steps to the run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "engine/data_set.h"
#include "engine/method.h"
#include "engine/posterior_density.h"
#include "engine/progress.h"
#include "engine/run_problem.h"
#include "platform/file_access.h"
#include "platform/report_writer.h"

namespace engine {

class Analysis;
struct PairRecord;

struct ReportChoice {
    std::string path;
    platform::Replacement replacement = platform::Replacement::inPlace;
};

// The user chose no report: the run ends quietly, having written nothing.
struct NoReport {};

// OutputsRefused (engine/run_problem.h) carries the front end's own sentence.
using ReportAnswer = std::variant<ReportChoice, NoReport, OutputsRefused>;

class RunFrontEnd {
public:
    virtual ~RunFrontEnd() = default;

    // A file's report, asked once the input has been read, its sizes
    // accepted and it is open for the second pass, before anything is written.
    virtual ReportAnswer chooseReport(const std::string& inputPath)
    {
        (void)inputPath;
        return NoReport{};
    }

    // True when the front end asks before an estimation that would take
    // long: the run then times one likelihood evaluation first.
    virtual bool asksBeforeLongRuns() const { return false; }
    // Whether the estimation starts, one evaluation taking `perEvaluation`
    // seconds (0 when it could not be timed).
    virtual bool startsLongRun(const DataSet& data, double perEvaluation)
    {
        (void)data;
        (void)perEvaluation;
        return true;
    }

    // The report's last line for a run that ends early: a fault in the
    // input file, data the estimation refuses, a declined long run, an
    // estimation that broke off. The front end words it
    // (texts::runProblemText). Asked only when there is a report.
    virtual std::string problemLine(const RunProblem& problem) = 0;

    // The chains' progress (null for none), called from the estimation's
    // threads; it must outlive the estimation step.
    virtual Progress* progress() { return nullptr; }

    // The estimation begins (on the thread that takes it), by `method`.
    virtual void estimationStarts(Method method) { (void)method; }

    // The estimation has ended, completed or failed (record.end). When it
    // completed, its summary lines are in the report: the front end's own
    // look at the results (the graph window draws here and writes its
    // passes to `report`, which is null without a report). `analysis` is
    // null for the exact method.
    virtual void estimated(const PairRecord& record, const Analysis* analysis, platform::ReportWriter* report)
    {
        (void)record;
        (void)analysis;
        (void)report;
    }

    // Drawing pass `index` of `count` is about to be made.
    virtual void drawingPass(std::size_t index, std::size_t count)
    {
        (void)index;
        (void)count;
    }
    // A bandwidth whose pass draws no curve: nothing of it is written.
    virtual void undrawablePass(const engine::DensityPass& pass, engine::DensityFault fault)
    {
        (void)pass;
        (void)fault;
    }
    // The drawing passes are made; `drawn` of them drew a curve.
    virtual void drawingPassesMade(std::size_t drawn) { (void)drawn; }
};

}  // namespace engine
