/*
 * Tests HamlogQueryThread, which makes its port through a factory on a worker thread, runs each
 * job against that port there, and delivers the done callback on the calling thread for as long as
 * the given context object lives. One fake port records which thread made it and which destroyed
 * it. Another blocks inside EnumerateWindows until it is abandoned or released. With these the
 * tests check thread affinity, port reuse, the refusal of a second Run while busy, and skipped
 * done calls. They also check how Shutdown and destruction treat a query that hangs. WaitFor keeps
 * this thread's event loop running so queued done calls can arrive.
 */
#include "ui/hamlog_query_thread.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace pelorin::ui {
namespace {

// Records the threads it is made, used and destroyed on.
struct ThreadRecordingPort : hamlog::HamlogPort {
    // destroyedOn_ refers to a variable owned by the test, which must outlive the port because the
    // destructor writes to it.
    explicit ThreadRecordingPort(std::atomic<QThread*>& destroyedOn) : destroyedOn_(destroyedOn) {}
    // Runs on whatever thread deletes the port, so the test can compare that thread with the one
    // the jobs ran on.
    ~ThreadRecordingPort() override { destroyedOn_ = QThread::currentThread(); }
    void EnumerateWindows(const std::function<bool(const hamlog::WindowInfo&)>&) override {}
    hamlog::SendResult Send(hamlog::WindowHandle, std::uint32_t, std::string_view,
                            std::chrono::milliseconds) override {
        return {};
    }
    // The default initializer runs during construction, so madeOn is the thread that called the
    // factory.
    QThread* madeOn = QThread::currentThread();
    std::atomic<QThread*>& destroyedOn_;
};

// qWaitFor processes events while it polls, which lets queued done callbacks run here; it returns
// false once 5000 ms pass without the condition holding.
bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
}

TEST(HamlogQueryThreadTest, PortLivesOnTheQueryThreadAndDoneRunsOnTheCaller) {
    std::atomic<QThread*> destroyedOn = nullptr;
    // Counts factory calls; two rounds that expect one call show that the port is made once and
    // then reused.
    std::atomic<int> portsMade = 0;
    QThread* queryThread = nullptr;
    {
        HamlogQueryThread query([&]() -> std::unique_ptr<hamlog::HamlogPort> {
            ++portsMade;
            return std::make_unique<ThreadRecordingPort>(destroyedOn);
        });
        QObject context;
        // The second round shows the same port serves a later job and that Busy has cleared after
        // each done.
        for (int round = 0; round < 2; ++round) {
            QThread* doneOn = nullptr;
            ASSERT_TRUE(query.Run(
                [&](hamlog::HamlogPort& port) {
                    queryThread = QThread::currentThread();
                    EXPECT_EQ(static_cast<ThreadRecordingPort&>(port).madeOn, queryThread);
                },
                &context, [&] { doneOn = QThread::currentThread(); }));
            // Done is delivered through the event loop, so it is awaited here rather than checked
            // right after Run returns.
            ASSERT_TRUE(WaitFor([&] { return doneOn != nullptr; }));
            EXPECT_EQ(doneOn, QThread::currentThread());
            EXPECT_NE(queryThread, QThread::currentThread());
            EXPECT_FALSE(query.Busy());
        }
    }
    // The HamlogQueryThread destructor has run by now, so the port is gone and must have been
    // deleted on the query thread.
    EXPECT_EQ(portsMade, 1);
    EXPECT_EQ(destroyedOn, queryThread);
}

TEST(HamlogQueryThreadTest, StaysResponsiveAndRefusesASecondRunWhileBusy) {
    std::atomic<QThread*> destroyedOn = nullptr;
    HamlogQueryThread query([&] { return std::make_unique<ThreadRecordingPort>(destroyedOn); });
    QObject context;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // The timer ticks every 10 ms on this thread; three or more ticks during the 400 ms job show
    // that the caller's event loop kept running.
    timer.start(10);

    bool done = false;
    ASSERT_TRUE(query.Run(
        [](hamlog::HamlogPort&) { std::this_thread::sleep_for(std::chrono::milliseconds(400)); },
        &context, [&] { done = true; }));
    EXPECT_TRUE(query.Busy());
    // A Run made while busy returns false and its job must never start; ADD_FAILURE marks the test
    // failed if it does.
    EXPECT_FALSE(query.Run([](hamlog::HamlogPort&) { ADD_FAILURE(); }, &context, [] {}));
    ASSERT_TRUE(WaitFor([&] { return done; }));
    EXPECT_GE(ticks, 3);
}

TEST(HamlogQueryThreadTest, DoneIsSkippedWhenItsContextIsGone) {
    std::atomic<QThread*> destroyedOn = nullptr;
    HamlogQueryThread query([&] { return std::make_unique<ThreadRecordingPort>(destroyedOn); });
    bool done = false;
    {
        // The context is destroyed while the 50 ms job is still sleeping, so the done bound to it
        // must be dropped.
        QObject context;
        ASSERT_TRUE(query.Run(
            [](hamlog::HamlogPort&) { std::this_thread::sleep_for(std::chrono::milliseconds(50)); },
            &context, [&] { done = true; }));
    }
    // Waits on Busy rather than on done, because done is expected never to run.
    ASSERT_TRUE(WaitFor([&] { return !query.Busy(); }));
    EXPECT_FALSE(done);
}

TEST(HamlogQueryThreadTest, NoPortSkipsTheJobButStillCompletes) {
    // The factory returns null: the job is never called, yet done still runs each round, so Busy
    // clears.
    HamlogQueryThread query([] { return std::unique_ptr<hamlog::HamlogPort>(); });
    QObject context;
    for (int round = 0; round < 2; ++round) {
        bool done = false;
        ASSERT_TRUE(
            query.Run([](hamlog::HamlogPort&) { ADD_FAILURE(); }, &context, [&] { done = true; }));
        EXPECT_TRUE(WaitFor([&] { return done; })) << "a Hamlog button that never frees up";
    }
}

// Blocks in its enumeration, as the bridge does on a hung Hamlog, until it
// is abandoned (or, when `wakes` is false, until the test lets it go).
struct HangingPort : hamlog::HamlogPort {
    // Shared between the test and the port so it outlives the port and can be checked after the
    // destructor; entered, abandoned and released change under mutex and are signalled through
    // changed.
    struct Record {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool abandoned = false;
        bool released = false;
        std::atomic<bool> destroyed = false;
        std::thread::id destroyedOn;
    };
    HangingPort(std::shared_ptr<Record> record, bool wakes)
        : record_(std::move(record)), wakes_(wakes) {}
    ~HangingPort() override {
        record_->destroyedOn = std::this_thread::get_id();
        record_->destroyed = true;
    }
    void EnumerateWindows(const std::function<bool(const hamlog::WindowInfo&)>&) override {
        std::unique_lock lock(record_->mutex);
        record_->entered = true;
        record_->changed.notify_all();
        // Waits up to 20 seconds for a release, or also for abandonment when wakes_ is true; with
        // wakes_ false, Abandon alone does not end the wait.
        record_->changed.wait_for(lock, std::chrono::seconds(20), [this] {
            return record_->released || (wakes_ && record_->abandoned);
        });
    }
    hamlog::SendResult Send(hamlog::WindowHandle, std::uint32_t, std::string_view,
                            std::chrono::milliseconds) override {
        return {};
    }
    // Called from outside the query thread; it sets abandoned under the lock and wakes the blocked
    // enumeration.
    void Abandon() override {
        const std::lock_guard lock(record_->mutex);
        record_->abandoned = true;
        record_->changed.notify_all();
    }
    std::shared_ptr<Record> record_;
    bool wakes_;
};

// Runs a query that hangs in its port and waits until it does.
std::unique_ptr<HamlogQueryThread>
StartHungQuery(const std::shared_ptr<HangingPort::Record>& record, bool wakes, QObject& context,
               bool& done) {
    auto query = std::make_unique<HamlogQueryThread>(
        [record, wakes] { return std::make_unique<HangingPort>(record, wakes); });
    EXPECT_TRUE(query->Run(
        [](hamlog::HamlogPort& port) {
            port.EnumerateWindows([](const hamlog::WindowInfo&) { return true; });
        },
        &context, [&done] { done = true; }));
    // Returns only once the job is inside EnumerateWindows, so callers act on a query known to be
    // hung.
    std::unique_lock lock(record->mutex);
    EXPECT_TRUE(
        record->changed.wait_for(lock, std::chrono::seconds(10), [&] { return record->entered; }));
    return query;
}

TEST(HamlogQueryThreadTest, ShutdownAbandonsTheRunningQueryAndDropsItsDone) {
    auto record = std::make_shared<HangingPort::Record>();
    QObject context;
    bool done = false;
    auto query = StartHungQuery(record, true, context, done);
    // Without abandonment the query would outlast this limit.
    query->Shutdown(std::chrono::seconds(10));
    // Shutdown called Abandon, and because this port wakes on it, the thread ended and deleted its
    // port, off the test thread, inside the limit.
    EXPECT_TRUE(record->abandoned);
    EXPECT_TRUE(record->destroyed) << "the thread ended with its port";
    EXPECT_NE(record->destroyedOn, std::this_thread::get_id());
    // After Shutdown, every further Run is refused.
    EXPECT_FALSE(query->Run([](hamlog::HamlogPort&) { ADD_FAILURE(); }, &context, [] {}));
    query.reset();
    // Delivers any done call still queued, which must have been dropped.
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
}

TEST(HamlogQueryThreadTest, PortThatCannotBeWokenIsLeftToEndOnItsOwn) {
    auto record = std::make_shared<HangingPort::Record>();
    QObject context;
    bool done = false;
    auto query = StartHungQuery(record, false, context, done);
    query.reset(); // waits its limit, then leaves the thread
    EXPECT_TRUE(record->abandoned);
    // The port still blocks because it ignores abandonment, so it has not been destroyed yet.
    EXPECT_FALSE(record->destroyed);
    {
        const std::lock_guard lock(record->mutex);
        // The release ends the enumeration; the left thread then finishes and deletes its port,
        // which WaitFor awaits.
        record->released = true;
        record->changed.notify_all();
    }
    EXPECT_TRUE(WaitFor([&] { return record->destroyed.load(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
}

} // namespace
} // namespace pelorin::ui
