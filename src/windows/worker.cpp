#include "windows/worker.h"

#include <QMetaObject>

namespace windows {

Worker::Worker(QObject* parent) : QObject(parent)
{
    // Queued also when emitted on this thread: a result is always handed
    // over from the event loop, after everything the job posted before it.
    connect(this, &Worker::jobReturned, this, &Worker::deliverResult, Qt::QueuedConnection);
}

Worker::~Worker() { stopAndWait(); }

void Worker::post(std::function<void()> note)
{
    QMetaObject::invokeMethod(this, std::move(note), Qt::QueuedConnection);
}

void Worker::requestStop()
{
    if (running_)
        stop_.request_stop();
}

void Worker::stopAndWait()
{
    requestStop();
    if (thread_.joinable())
        thread_.join();
}

void Worker::deliverResult()
{
    if (thread_.joinable())
        thread_.join();  // the job has returned: nothing left to wait for
    running_ = false;
    // Taken first: the delivery may start the next job.
    std::function<void()> deliver = std::move(deliver_);
    deliver_ = nullptr;
    deliver();
}

}  // namespace windows
