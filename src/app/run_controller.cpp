#include "app/run_controller.h"

#include <stop_token>

namespace app {

RunController::RunController(QObject* parent) : QObject(parent) {}

// The worker asks the analysis to stop and waits for it.
RunController::~RunController() = default;

bool RunController::start(engine::DataSet data, engine::Settings settings,
                          std::unique_ptr<engine::Progress> progress)
{
    if (worker_.running())
        return false;
    analysis_ = std::make_unique<engine::Analysis>(std::move(data), settings);
    progress_ = std::move(progress);
    // A thread that cannot be started throws here, and nothing runs. The
    // end is queued after every progress call the run made, so the windows
    // have their last texts before the run's end is handled.
    return worker_.start(
        [a = analysis_.get(), p = progress_.get()](std::stop_token stop) {
            const std::stop_callback stopping(stop, [a] { a->requestStop(); });
            a->run(p);
        },
        [this] {
            progress_.reset();
            emit finished(analysis_->end());
        });
}

void RunController::requestStop()
{
    if (analysis_)
        worker_.requestStop();
}

}  // namespace app
