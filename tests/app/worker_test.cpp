// The windows' one worker: a job's result comes back on the window's thread
// through the event loop, after what the job posted and after its thread
// has been joined (the delivery may start the next job); a stop reaches the
// job's token, and a worker that goes stops and waits for its job. Here, in
// the app's tests, so that the ThreadSanitizer run covers it.
#include "windows/worker.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Waits for the stop (a test that fails rather than hangs: at most 60 s).
bool waitForStop(const std::stop_token& stop)
{
    for (int i = 0; i < 60000 && !stop.stop_requested(); ++i)
        std::this_thread::sleep_for(1ms);
    return stop.stop_requested();
}

TEST(Worker, TheResultComesThroughTheEventLoopAfterEverythingPosted)
{
    windows::Worker worker;
    std::vector<int> seen;
    bool onWindowThread = false;
    int result = 0;
    ASSERT_TRUE(worker.start(
        [&worker, &seen](std::stop_token) {
            for (int k = 1; k <= 200; ++k)
                worker.post([&seen, k] { seen.push_back(k); });
            return 42;
        },
        [&](int r) {
            result = r;
            onWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            seen.push_back(-1);
        }));
    EXPECT_TRUE(worker.running());
    EXPECT_FALSE(worker.start([](std::stop_token) { return 0; }, [](int) {})) << "one job at a time";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.running(); }, 60000));
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(onWindowThread);
    ASSERT_EQ(seen.size(), 201u);
    for (int k = 0; k < 200; ++k)
        EXPECT_EQ(seen[static_cast<std::size_t>(k)], k + 1);
    EXPECT_EQ(seen.back(), -1) << "the result after every note";
}

TEST(Worker, TheDeliveryMayStartTheNextJobAndAJobMayReturnNothing)
{
    windows::Worker worker;
    int delivered = 0;
    bool second = false;
    ASSERT_TRUE(worker.start([](std::stop_token) { return 1; },
                             [&](int r) {
                                 delivered = r;
                                 // The first job's thread is joined by now, or this start would end the program.
                                 EXPECT_TRUE(worker.start([](std::stop_token) {}, [&second] { second = true; }));
                             }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second; }, 60000));
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(worker.running());
}

TEST(Worker, AStopReachesTheJobsTokenAndIsRememberedAfterItsEnd)
{
    windows::Worker worker;
    worker.requestStop();  // nothing runs: harmless
    EXPECT_FALSE(worker.stopRequested());
    std::optional<bool> stopped;
    ASSERT_TRUE(worker.start([](std::stop_token stop) { return waitForStop(stop); },
                             [&stopped](bool s) { stopped = s; }));
    QTest::qWait(50);
    EXPECT_TRUE(worker.running()) << "the job waits for its stop";
    worker.requestStop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped.has_value(); }, 60000));
    EXPECT_TRUE(*stopped);
    EXPECT_TRUE(worker.stopRequested());

    // A new job has a stop of its own.
    bool fresh = false;
    ASSERT_TRUE(worker.start([](std::stop_token stop) { return stop.stop_requested(); },
                             [&fresh](bool s) { fresh = !s; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.running(); }, 60000));
    EXPECT_TRUE(fresh);
}

TEST(Worker, AWorkerThatGoesStopsItsJobAndWaitsForIt)
{
    auto ended = std::make_shared<std::atomic<bool>>(false);
    bool delivered = false;
    {
        windows::Worker worker;
        ASSERT_TRUE(worker.start(
            [ended](std::stop_token stop) {
                waitForStop(stop);
                std::this_thread::sleep_for(20ms);  // still at work when the stop has come
                ended->store(true);
            },
            [&delivered] { delivered = true; }));
        QTest::qWait(20);
    }
    EXPECT_TRUE(ended->load()) << "the job ended before the worker went";
    QTest::qWait(50);
    EXPECT_FALSE(delivered) << "nothing is delivered to a worker that is gone";
}

}  // namespace
