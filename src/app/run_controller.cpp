#include "app/run_controller.h"

#include <QMetaObject>

namespace app {

RunController::RunController(QObject* parent) : QObject(parent) {}

RunController::~RunController()
{
    if (analysis_)
        analysis_->requestStop();
    if (worker_.joinable())
        worker_.join();
}

bool RunController::start(engine::DataSet data, engine::Settings settings,
                          std::unique_ptr<engine::Progress> progress)
{
    if (running_)
        return false;
    analysis_ = std::make_unique<engine::Analysis>(std::move(data), settings);
    progress_ = std::move(progress);
    // A thread that cannot be started throws here, and nothing runs.
    worker_ = std::thread([this, a = analysis_.get(), p = progress_.get()] {
        a->run(p);
        // Queued after every progress call the run made, so the windows have
        // their last texts before the run's end is handled.
        QMetaObject::invokeMethod(this, &RunController::workerEnded, Qt::QueuedConnection);
    });
    running_ = true;
    return true;
}

void RunController::requestStop()
{
    if (running_ && analysis_)
        analysis_->requestStop();
}

void RunController::workerEnded()
{
    worker_.join();  // the worker has nothing left to do but return
    running_ = false;
    progress_.reset();
    emit finished(analysis_->end());
}

}  // namespace app
