// Takes the steps of one engine::PairRun for the windows, each as a job of a
// windows::Worker whose end comes back through the GUI thread's event loop:
// the long ones (the timing of a likelihood evaluation, the estimation) so
// that the windows stay responsive, the others (the report dialog and the
// data stage, the long-run question, the graph window) so that a question
// to the user waits there for its answer, which a window-modal dialog gives
// through the event loop (app/gui_question.h). Nothing on the GUI thread
// waits, for a thread or in a loop of its own. The run alone decides which
// step comes next; finished() comes once it is done.
#pragma once

#include <QObject>

#include <memory>

#include "engine/pair_run.h"
#include "windows/worker.h"

namespace app {

class RunController : public QObject {
    Q_OBJECT

public:
    explicit RunController(QObject* parent = nullptr);
    // A step still under way on the worker is asked to stop and waited for.
    ~RunController() override;
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    // Starts `run`'s first step on the worker; finished() comes through the
    // event loop. Refused (false) while a run is under way.
    bool start(std::unique_ptr<engine::PairRun> run);

    // Asks the estimation under way to stop; the run ends as stopped within
    // one cell of its cell table. Harmless when nothing runs.
    void requestStop();

    // The estimation is under way on the worker.
    bool running() const { return estimating_; }

    // While held, the run waits after its step until release(): a question
    // open over the windows is answered before the next window.
    void hold() { held_ = true; }
    void release();

    // The run of the last start(), kept after finished() until the next.
    const engine::PairRun* run() const { return run_.get(); }

signals:
    void finished();

private:
    void proceed();
    void stepEnded();

    std::unique_ptr<engine::PairRun> run_;
    bool estimating_ = false;
    bool held_ = false;
    bool waiting_ = false;    // a step ended while held
    windows::Worker worker_;  // last: it stops and joins a step before the run goes
};

}  // namespace app
