// Work run on a thread of its own while the caller's thread, which belongs
// to an interpreter (R, Python), keeps polling: for the user's interrupt
// (Ctrl-C, Esc) and to show progress. The interpreter is never called from
// the worker. An interrupt becomes a stop request; the worker is joined
// before run() returns, so nothing of the work outlives the call.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>

namespace bindings {

enum class PollEnd { finished, interrupted };

// `work(stop)` runs on the worker; `interrupted()` and `tick()` on the
// calling thread every `period` until the work ends. Once interrupted()
// returns true the stop is requested and the worker is waited for. An
// exception of the work, or of interrupted() or tick() (which stops the
// work first), is thrown again on the calling thread after the join.
template <class Work, class Interrupted, class Tick>
PollEnd pollWhileRunning(Work&& work, Interrupted&& interrupted, Tick&& tick,
                         std::chrono::milliseconds period = std::chrono::milliseconds(100))
{
    std::stop_source stop;
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(stop.get_token());
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(m);
        done = true;
        ended.notify_all();
    });
    PollEnd end = PollEnd::finished;
    std::exception_ptr pollFailure;  // of interrupted() or tick(): the work is stopped first
    {
        std::unique_lock lock(m);
        while (!ended.wait_for(lock, period, [&] { return done; })) {
            lock.unlock();
            if (end == PollEnd::finished && !pollFailure) {
                try {
                    if (interrupted()) {
                        end = PollEnd::interrupted;
                        stop.request_stop();
                    } else {
                        tick();
                    }
                } catch (...) {
                    pollFailure = std::current_exception();
                    stop.request_stop();
                }
            }
            lock.lock();
        }
    }
    worker.join();
    if (pollFailure)
        std::rethrow_exception(pollFailure);
    if (failure)
        std::rethrow_exception(failure);
    return end;
}

}  // namespace bindings
