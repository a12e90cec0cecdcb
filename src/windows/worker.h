// One job of a window off the window's thread, as in Qt's threaded examples:
// the worker owns the job's thread, its stop and its join. The job's result
// comes back through one queued signal, after the thread has been joined, to
// the function that start() was given; the window never waits for the
// thread in an event loop of its own. What the job reports on the way
// (post) arrives before its result, in the order it was posted.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>

namespace windows {

class Worker : public QObject {
    Q_OBJECT

public:
    explicit Worker(QObject* parent = nullptr);
    // A job still under way is asked to stop and waited for.
    ~Worker() override;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs job(stop token) on a thread of its own and hands what it returns
    // to deliver(result) on the worker's thread once the job's thread has
    // ended (deliver() without an argument for a job returning nothing).
    // Refused (false) while a job runs; std::system_error, with nothing
    // started, when no thread can be started.
    template <class Job, class Deliver>
    bool start(Job job, Deliver deliver);

    // From the job: `note` runs on the worker's thread, before the result.
    void post(std::function<void()> note);

    // Asks the job under way to stop through its token. Harmless when none runs.
    void requestStop();
    // Whether the last job started was asked to stop (also once it has ended).
    bool stopRequested() const { return stop_.stop_requested(); }
    // From start() until its result has been delivered.
    bool running() const { return running_; }
    // Asks the job to stop and joins its thread at once; its result is then
    // still delivered through the event loop.
    void stopAndWait();

signals:
    // From the job's thread, queued to the worker's: the job has returned.
    void jobReturned();

private:
    void deliverResult();

    std::stop_source stop_;
    std::thread thread_;
    std::function<void()> deliver_;
    bool running_ = false;
};

template <class Job, class Deliver>
bool Worker::start(Job job, Deliver deliver)
{
    if (running_)
        return false;
    using Result = std::invoke_result_t<Job&, std::stop_token>;
    stop_ = std::stop_source();
    if constexpr (std::is_void_v<Result>) {
        deliver_ = std::move(deliver);
        thread_ = std::thread([this, job = std::move(job), stop = stop_.get_token()]() mutable {
            job(stop);
            emit jobReturned();
        });
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        deliver_ = [result, deliver = std::move(deliver)]() mutable { deliver(std::move(**result)); };
        thread_ = std::thread([this, result, job = std::move(job), stop = stop_.get_token()]() mutable {
            result->emplace(job(stop));
            emit jobReturned();
        });
    }
    running_ = true;
    return true;
}

}  // namespace windows
