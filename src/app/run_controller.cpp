#include "app/run_controller.h"

#include <stop_token>
#include <utility>
#include <system_error>

namespace app {

RunController::RunController(QObject* parent) : QObject(parent) {}

// The worker asks its step to stop and waits for it.
RunController::~RunController() = default;

bool RunController::start(std::unique_ptr<engine::PairRun> run)
{
    if (worker_.running() || (run_ && run_->next() != engine::PairRun::Step::done))
        return false;
    run_ = std::move(run);
    held_ = false;
    waiting_ = false;
    proceed();
    return true;
}

void RunController::proceed()
{
    engine::PairRun& run = *run_;
    if (run.next() == engine::PairRun::Step::done) {
        emit finished();
        return;
    }
    estimating_ = run.next() == engine::PairRun::Step::estimate;
    // A thread that cannot be started throws here, and nothing runs. The
    // end is queued after every progress call the step made, so the windows
    // have their last texts before the next step is taken.
    try {
        worker_.start(
            [&run](std::stop_token stop) {
                const std::stop_callback stopping(stop, [&run] { run.requestStop(); });
                run.advance();
            },
            [this] { stepEnded(); });
    } catch (const std::system_error& e) {
        estimating_ = false;
        run.abandon(e.code().message());
        emit finished();
    }
}

void RunController::stepEnded()
{
    estimating_ = false;
    if (held_) {
        waiting_ = true;
        return;
    }
    proceed();
}

void RunController::release()
{
    held_ = false;
    // From the event loop, as the end comes otherwise: the release comes from
    // inside the handler of the question, where a close would be ignored.
    if (std::exchange(waiting_, false))
        QMetaObject::invokeMethod(this, &RunController::proceed, Qt::QueuedConnection);
}

void RunController::requestStop()
{
    if (estimating_)
        worker_.requestStop();
}

}  // namespace app
