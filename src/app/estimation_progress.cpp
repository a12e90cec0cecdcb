#include "app/estimation_progress.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QString>
#include <QTimer>

namespace app {

WindowProgress::WindowProgress() : window_(std::make_unique<DispMessage>()), guard_(window_.get()) {}

WindowProgress::~WindowProgress() = default;

void DirectWindowProgress::open(const std::string& caption)
{
    if (!guard_)
        return;
    guard_->show();
    guard_->SetMsg(QString::fromStdString(caption));
}

void DirectWindowProgress::show(const std::string& text)
{
    if (guard_)
        guard_->ShowMessage(QString::fromStdString(text));
}

void DirectWindowProgress::close()
{
    if (guard_)
        guard_->close();
}

// The worker only reads window_ (set before the worker started) and copies
// guard_; the window itself is touched on the GUI thread alone.
void PostedWindowProgress::open(const std::string& caption)
{
    QMetaObject::invokeMethod(
        window_.get(),
        [w = guard_, c = QString::fromStdString(caption)] {
            if (w) {
                w->show();
                w->SetMsg(c);
            }
        },
        Qt::QueuedConnection);
}

void PostedWindowProgress::show(const std::string& text)
{
    QMetaObject::invokeMethod(
        window_.get(),
        [w = guard_, t = QString::fromStdString(text)] {
            if (w)
                w->ShowMessage(t);
        },
        Qt::QueuedConnection);
}

void PostedWindowProgress::close()
{
    QMetaObject::invokeMethod(
        window_.get(),
        [w = guard_] {
            if (w)
                w->close();
        },
        Qt::QueuedConnection);
}

void waitHandlingEvents(const std::atomic<bool>& done)
{
    if (done.load(std::memory_order_acquire))
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done.load(std::memory_order_acquire))
            loop.quit();
    });
    poll.start();
    loop.exec();
}

}  // namespace app
