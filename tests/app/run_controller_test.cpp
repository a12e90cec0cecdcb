// The windows' run of one pair off the GUI thread: the run controller takes
// an engine::PairRun's long steps on its worker, with a progress window per
// chain, and the run's report, record and pooled draws come out as the chains
// run here directly give them; a failing chain, a stop and data the chains
// cannot take end it cleanly.
#include "app/run_controller.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include "app/window_progress.h"
#include "engine/pair_run.h"
#include "engine/report_lines.h"
#include "platform/number_text.h"
#include "texts/run_text.h"
#include "sampler/adaptive_stage.h"
#include "sampler/mcmc_polychoric.h"
#include "windows/pooled_draws.h"
#include "windows/disp_message.h"
#include "support/plain_numbers.h"
#include "support/scratch_dir_qt.h"
#include "support/problem_text.h"

namespace {

// 3 x 3 codes with a positive association, 100 cases.
engine::DataSet fixture()
{
    engine::DataSet d;
    d.Kx = 3;
    d.Ky = 3;
    // Rows are first codes and columns second codes, so the row sums are 30, 43 and 27 and the
    // column sums 32, 40 and 28.
    const int counts[3][3] = {{20, 8, 2}, {9, 25, 9}, {3, 7, 17}};
    for (int k = 0; k < 3; ++k)
        for (int h = 0; h < 3; ++h)
            for (int c = 0; c < counts[k][h]; ++c) {
                // Codes start at 1: the 2 in row 0, column 2 becomes two cases with first code 1
                // and second code 3.
                d.X.push_back(k + 1);
                d.Y.push_back(h + 1);
            }
    d.N = static_cast<std::int32_t>(d.X.size());
    d.r = 0.45;
    // Kx - 1 and Ky - 1 inner cut points, without the infinite ends. They are set by hand, not
    // derived from the counts: the cumulative share 0.30 of the first code would give about
    // -0.524.
    d.Cx = {-0.5, 0.6};
    d.Cy = {-0.3, 0.4};
    return d;
}

// The report lines the stage must write, from chains run here directly:
// the tuning gives start and scale; four chains on streams 1..4 from there;
// the pool sorted by the standard library.
std::string expectedReport(const engine::DataSet& d)
{
    const MyMCMC::ChainData cd = engine::chainData(d);
    const MyMCMC::TuningResult t = MyMCMC::runAdaptiveStage(cd, d.r, nullptr);
    std::vector<double> pool;
    for (int c = 0; c < 4; ++c) {
        MyMCMC::MCMCPolyChoric chain;
        // Stream c + 1 keeps the four chains apart and makes each one repeatable; the start and
        // scale from the tuning are the same for all four.
        chain.Init("x", c + 1, 3000, d.Kx, d.Ky, d.N, d.X.data(), d.Y.data(), t.start, d.Cx.data(), d.Cy.data(),
                   t.sgm);
        chain.do_mcmc();
        // Element 0 is left out, and 1 to 3000 are taken, so the pool holds 4 x 3000 = 12000
        // values.
        pool.insert(pool.end(), chain.rho + 1, chain.rho + 3001);
    }
    // The quartiles and interval ends below are read by position, which needs ascending order.
    // With 12000 values, 3000 is a quarter of the way, 300 is 2.5% and 11700 is 97.5%. The mean is
    // summed after the sort too, since the order of addition can change its last bits.
    std::sort(pool.begin(), pool.end());
    double sum = 0.0;
    for (double v : pool)
        sum += v;
    auto f = [](double v) { return testsupport::plainFixed(v, 5); };
    const std::vector<std::string> lines{
        "",
        "rho...",
        "mean = " + f(sum / 12000.0),
        "Q1 = " + f(pool[3000]) + "   Med = " + f(pool[6000]) + "   Q3 = " + f(pool[9000]),
        "95% CI = [" + f(pool[300]) + ", " + f(pool[11700]) + "]",
    };
    // Each line ends in CR LF, the last one included, and the empty first line becomes a bare CR
    // LF at the start.
    std::string bytes;
    for (const auto& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

// The windows' answers: progress windows (through the hooks), the failure
// in the user's words, and the graph window's draws once the run completed.
class WindowAnswers : public engine::RunFrontEnd {
public:
    WindowAnswers(QObject* gui, const app::EstimationStageHooks& hooks) : progress_(app::windowProgress(gui, hooks)) {}
    std::string problemLine(const engine::RunProblem& p) override
    {
        return texts::runProblemText(p, platform::userSymbols());
    }
    engine::Progress* progress() override { return progress_.get(); }
    // The shared cmmn draws are replaced only for a completed run. A failed or stopped run leaves
    // them as they were, which the tests check with a marker value, and its analysis pointer is
    // not followed.
    void estimated(const engine::PairRecord& record, const engine::Analysis* analysis, platform::ReportWriter*) override
    {
        if (record.end == engine::PairEnd::completed)
            app::takeGraphData(record, *analysis);
    }

private:
    std::unique_ptr<engine::Progress> progress_;
};

// The run holds on to the answers and the report while it works, so callers declare both in a
// scope that lasts until finished has arrived.
std::unique_ptr<engine::PairRun> pairRun(const engine::DataSet& d, engine::RunFrontEnd& answers,
                                         platform::ReportWriter* report)
{
    engine::PairRunOptions options;
    options.keepDraws = true;
    // With no bandwidths the report ends at the interval line, where expectedReport ends too.
    options.bandwidths.clear();
    return std::make_unique<engine::PairRun>(d, options, answers, report);
}

struct StageRun {
    engine::RunOutcome outcome;
    // Starts as an ending that no caller of runStage expects, so a value left unset fails the
    // test.
    engine::PairEnd end = engine::PairEnd::cancelled;
    std::string report;
    std::set<QString> seenTexts;  // progress labels seen on screen while the stage ran
};

// Runs one data set to its end and gathers what the tests compare: outcome, record end, report
// bytes and the labels seen on the way. The calling thread stays in the event loop meanwhile, so
// the timer can look at the windows as they change.
StageRun runStage(const engine::DataSet& d, const app::EstimationStageHooks& hooks = {})
{
    testsupport::ScratchDir dir;
    const std::string path = dir.file("report.txt");
    platform::ReportWriter report;
    EXPECT_EQ(testsupport::problemText(report.create(path)), "");

    StageRun run;
    QTimer watch;
    // This samples the screen every 10 ms, so a text shown for a shorter time can be missed. Tests
    // may therefore look for a kind of text, but not count on a particular number.
    QObject::connect(&watch, &QTimer::timeout, [&run] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<DispMessage*>(w); m && m->isVisible())
                run.seenTexts.insert(m->label1->text());
    });
    watch.start(10);
    app::RunController controller;
    WindowAnswers answers(&controller, hooks);
    // The spy has to exist before the start, or an early signal would go unrecorded. Its wait runs
    // the event loop for at most ten minutes.
    QSignalSpy finished(&controller, &app::RunController::finished);
    EXPECT_TRUE(controller.start(pairRun(d, answers, &report)));
    EXPECT_TRUE(finished.wait(600000));
    run.outcome = controller.run()->outcome();
    run.end = controller.run()->record().end;
    watch.stop();
    EXPECT_FALSE(report.isOpen()) << "the run closes the report";
    EXPECT_FALSE(run.outcome.reportProblem);

    // Opened without text mode, so the CR LF endings reach the comparison unchanged.
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    run.report = file.readAll().toStdString();
    return run;
}

// Hidden windows count as well, unlike in the timer's look at the screen, so zero means that the
// windows are gone and not merely out of sight.
int openProgressWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<DispMessage*>(w) != nullptr;
    return n;
}

// Both pieces must occur in the same label; a prefix from one window and a count from another do
// not add up to a match.
bool sawText(const StageRun& r, const QString& prefix, const QString& part)
{
    for (const QString& t : r.seenTexts)
        if (t.startsWith(prefix) && t.contains(part))
            return true;
    return false;
}

TEST(WindowRun, SummaryMatchesTheChainsRunDirectlyAndRepeatsExactly)
{
    const engine::DataSet d = fixture();
    const StageRun first = runStage(d);
    ASSERT_EQ(first.end, engine::PairEnd::completed);
    EXPECT_EQ(first.outcome.ending, engine::RunOutcome::Ending::completed);
    EXPECT_EQ(first.report, expectedReport(d));
    EXPECT_EQ(cmmn::n_smpls, 12000);
    EXPECT_TRUE(std::is_sorted(cmmn::smpls_rho.begin(), cmmn::smpls_rho.end()));
    EXPECT_EQ(openProgressWindows(), 0);

    // The windows showed the workers' progress while the GUI thread waited.
    EXPECT_TRUE(sawText(first, "Adaptive stage...chk_adap = -1\ncnt_adap = 1: ", "/2000"));
    // One of the four chains is enough, because sampling may miss the others' labels.
    bool anyMain = false;
    for (const char* c : {"Main MCMC-0: ", "Main MCMC-1: ", "Main MCMC-2: ", "Main MCMC-3: "})
        anyMain = anyMain || sawText(first, c, "/3000");
    EXPECT_TRUE(anyMain);

    const StageRun second = runStage(d);
    ASSERT_EQ(second.end, engine::PairEnd::completed);
    EXPECT_EQ(second.report, first.report);
}

// Passes calls on to the chain's window and fails at a chosen text.
class FailingProgress : public app::ChainTexts {
public:
    FailingProgress(std::unique_ptr<app::ChainTexts> inner, std::string failOn)
        : inner_(std::move(inner)), failOn_(std::move(failOn)) {}
    void open(const std::string& c) override { inner_->open(c); }
    void show(const std::string& t) override
    {
        // The text is shown before the throw, so the window is already up when the chain fails and
        // the clean-up has something to remove.
        inner_->show(t);
        if (t == failOn_)
            throw std::runtime_error("injected failure");
    }
    void close() override { inner_->close(); }

private:
    std::unique_ptr<app::ChainTexts> inner_;
    std::string failOn_;
};

TEST(WindowRun, FailingChainIsReportedAndEndsTheStageCleanly)
{
    struct Case {
        // Chooses the hook: true wraps the main chains' windows, false those of the tuning.
        bool onWorker;
        std::int32_t index;
        std::string failOn;
        std::string line;
    };
    const Case cases[] = {
        // The injected std::runtime_error's text is a developer's: it never
        // reaches the user, who reads that the program is at fault.
        {true, 1, "\n400/3000", "The estimation failed: Main MCMC-1: an unexpected error in the program"},
        {false, 1, "\n200/2000", "The estimation failed: tuning: an unexpected error in the program"},
    };
    for (const Case& c : cases) {
        // No run can produce -7 draws, so finding it afterwards proves that nothing was stored.
        cmmn::n_smpls = -7;  // the pool must stay untouched
        app::EstimationStageHooks hooks;
        app::ProgressWrap wrap = [c](std::unique_ptr<app::ChainTexts> p, std::int32_t index) {
            if (index != c.index)
                return p;
            // Both returns of the lambda must have the same type for it to be deduced, hence the
            // explicit conversion to the base pointer.
            return std::unique_ptr<app::ChainTexts>(std::make_unique<FailingProgress>(std::move(p), c.failOn));
        };
        (c.onWorker ? hooks.main : hooks.tuning) = wrap;
        const StageRun r = runStage(fixture(), hooks);
        EXPECT_EQ(r.end, engine::PairEnd::failed);
        // The record says the estimation failed, while the outcome says the report was still
        // saved. That report holds the failure line alone, with no part of a summary.
        EXPECT_EQ(r.outcome.ending, engine::RunOutcome::Ending::reportSaved);
        ASSERT_TRUE(r.outcome.problem);
        EXPECT_EQ(texts::runProblemText(*r.outcome.problem, platform::userSymbols()), c.line);
        EXPECT_EQ(r.report, c.line + "\r\n");
        EXPECT_EQ(cmmn::n_smpls, -7);
        EXPECT_EQ(openProgressWindows(), 0);
    }
}

// Asks the controller to stop, from the GUI thread as a Stop button would,
// once the chain's window shows a chosen text.
class StopOnText : public app::ChainTexts {
public:
    StopOnText(std::unique_ptr<app::ChainTexts> inner, std::string at, app::RunController& controller)
        : inner_(std::move(inner)), at_(std::move(at)), controller_(controller) {}
    void open(const std::string& c) override { inner_->open(c); }
    void show(const std::string& t) override
    {
        inner_->show(t);
        // The call is queued to the controller's thread, so the chain goes on until the event loop
        // delivers it. The texts chosen come early, 600 of 3000 or 200 of 2000, to leave work for
        // the stop to interrupt.
        if (t == at_)
            QMetaObject::invokeMethod(&controller_, [c = &controller_] { c->requestStop(); }, Qt::QueuedConnection);
    }
    void close() override { inner_->close(); }

private:
    std::unique_ptr<app::ChainTexts> inner_;
    std::string at_;
    app::RunController& controller_;
};

TEST(WindowRun, StopThroughTheControllerEndsTheRunAsStoppedAndLeavesNoWindow)
{
    for (const bool inMainStage : {false, true}) {
        cmmn::n_smpls = -7;  // the pool must stay untouched
        // Declared ahead of the hooks and answers because the wrapped windows keep a reference to
        // it.
        app::RunController controller;
        app::EstimationStageHooks hooks;
        // The index is ignored, so every window given to the hook is wrapped. In the main stage
        // several chains can reach 600 and ask for the stop more than once.
        const app::ProgressWrap wrap = [&controller, inMainStage](std::unique_ptr<app::ChainTexts> p, std::int32_t) {
            return std::unique_ptr<app::ChainTexts>(
                std::make_unique<StopOnText>(std::move(p), inMainStage ? "\n600/3000" : "\n200/2000", controller));
        };
        (inMainStage ? hooks.main : hooks.tuning) = wrap;
        testsupport::ScratchDir dir;
        const std::string path = dir.file("report.txt");
        platform::ReportWriter report;
        ASSERT_EQ(testsupport::problemText(report.create(path)), "");
        WindowAnswers answers(&controller, hooks);
        engine::DataSet other = fixture();
        QSignalSpy finished(&controller, &app::RunController::finished);
        ASSERT_TRUE(controller.start(pairRun(fixture(), answers, &report)));
        // This second start comes before the event loop has run again. Its refusal must not
        // disturb the first run, whose ending and report are checked below.
        EXPECT_FALSE(controller.start(pairRun(other, answers, nullptr)));  // one run at a time
        ASSERT_TRUE(finished.wait(600000));
        EXPECT_EQ(controller.run()->record().end, engine::PairEnd::cancelled);
        EXPECT_EQ(controller.run()->outcome().ending, engine::RunOutcome::Ending::stopped);
        EXPECT_FALSE(controller.running());
        EXPECT_FALSE(report.isOpen());
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), "The estimation was stopped by the user before it finished.\r\n");
        EXPECT_EQ(cmmn::n_smpls, -7);
        EXPECT_EQ(openProgressWindows(), 0);
    }
}

TEST(WindowRun, DataTheChainsCannotTakeIsRefused)
{
    // An empty table has no correlation, so r is NaN to match N = 0.
    engine::DataSet noCases = fixture();
    noCases.N = 0;
    noCases.X.clear();
    noCases.Y.clear();
    noCases.r = std::numeric_limits<double>::quiet_NaN();
    engine::DataSet badCode = fixture();
    // Case 5 had second code 1; 4 lies just above Ky = 3.
    badCode.Y[5] = 4;
    engine::DataSet oneCategory = fixture();
    // One category has no inner cut point, so Cy is emptied along with the change of Ky.
    oneCategory.Ky = 1;
    oneCategory.Cy.clear();
    for (const engine::DataSet& d : {noCases, badCode, oneCategory}) {
        // runStage expects the start itself to succeed, so the refusal has to arrive as the run's
        // own failed ending and its report line.
        const StageRun r = runStage(d);
        EXPECT_EQ(r.end, engine::PairEnd::failed);
        ASSERT_TRUE(r.outcome.problem);
        const std::string line = texts::runProblemText(*r.outcome.problem, platform::userSymbols());
        // A result of 0 from rfind with position 0 means the line begins with these words; the
        // reason after them may differ between the three data sets.
        EXPECT_EQ(line.rfind("The estimation failed: ", 0), 0u) << line;
        EXPECT_EQ(r.report, line + "\r\n");
    }
}

}  // namespace
