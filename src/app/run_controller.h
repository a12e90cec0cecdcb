// Runs one analysis at a time off the GUI thread for the windows. start()
// returns at once; the analysis runs on the thread of a windows::Worker, and
// finished() arrives through the GUI thread's event loop once that thread has
// ended and been joined, so nothing on the GUI thread ever waits for it.
#pragma once

#include <QObject>

#include <memory>

#include "engine/analysis.h"
#include "engine/progress.h"
#include "windows/worker.h"

namespace app {

class RunController : public QObject {
    Q_OBJECT

public:
    explicit RunController(QObject* parent = nullptr);
    // A run still under way is asked to stop and waited for.
    ~RunController() override;
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    // Starts an analysis of `data`; `progress` (may be null) is called from
    // the worker and kept until finished(). Refused (false) while a run is
    // under way; std::system_error when no thread can be started.
    bool start(engine::DataSet data, engine::Settings settings, std::unique_ptr<engine::Progress> progress);

    // Asks the running analysis to stop; it ends as cancelled, without
    // results, within one cell of its cell table, and finished() follows as
    // usual. Harmless when nothing runs. Call on the controller's thread.
    void requestStop();

    bool running() const { return worker_.running(); }

    // The analysis of the last start(): complete once finished() has come.
    const engine::Analysis* analysis() const { return analysis_.get(); }

signals:
    void finished(engine::RunEnd end);

private:
    std::unique_ptr<engine::Analysis> analysis_;
    std::unique_ptr<engine::Progress> progress_;
    windows::Worker worker_;  // last: it stops and joins the run before the analysis goes
};

}  // namespace app
