/*
 * Tests RigWorker against a real rigctld and against a listener that never answers.
 * ThreadNotingPort wraps the Hamlib port and records, under a mutex, the thread id of each Open
 * and Close. With those records the first test shows that one worker thread opens once, runs
 * posted jobs in order and closes at shutdown. The second test leaves a job blocked in a read and
 * checks three things: Shutdown returns after its own limit, the abandoned job still ends by
 * itself, and a job queued behind it never runs.
 */
#include "rig/hamlib_rig.h"
#include "rig/rig_worker.h"
#include "tests/rig/rigctld_process.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace pelorin::rig {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The Hamlib port, noting the threads it is opened and closed on.
class ThreadNotingPort final : public RigPort {
public:
    // Shared between the test and the port, which the worker owns, so the records outlive the port
    // after shutdown.
    struct Notes {
        std::mutex mutex;
        std::vector<std::thread::id> opens, closes;
    };
    explicit ThreadNotingPort(std::shared_ptr<Notes> notes)
        : notes_(std::move(notes)), port_(MakeHamlibRig()) {}
    std::variant<std::monostate, RigFailure> Open(const RigConfig& config) override {
        Note(notes_->opens);
        return port_->Open(config);
    }
    RigResult Read() override { return port_->Read(); }
    void Close() override {
        Note(notes_->closes);
        port_->Close();
    }

private:
    // Opens and closes happen on the worker thread while the test reads the vectors afterwards, so
    // every access takes the mutex.
    void Note(std::vector<std::thread::id>& where) {
        std::lock_guard lock(notes_->mutex);
        where.push_back(std::this_thread::get_id());
    }
    std::shared_ptr<Notes> notes_;
    std::unique_ptr<RigPort> port_;
};

TEST(RigWorkerTest, OneThreadOpensReadsInOrderAndClosesAtShutdown) {
    testing::RigctldProcess daemon;
    ASSERT_TRUE(daemon.Running());
    ASSERT_EQ(daemon.Set(7012500, "CW"), "");
    auto notes = std::make_shared<ThreadNotingPort::Notes>();
    RigWorker worker([notes] { return std::make_unique<ThreadNotingPort>(notes); });

    // The last field is the time limit in milliseconds (1000 here), as the silent test's 1500
    // shows.
    const RigConfig config{2, daemon.Address(), 0, 1000};
    std::promise<std::vector<std::uint64_t>> readings;
    std::vector<std::uint64_t> seen;
    std::thread::id workerThread;
    for (int i = 0; i < 3; ++i)
        worker.Post([&, i, config](RigSession& session, std::stop_token) {
            workerThread = std::this_thread::get_id();
            // Job i adds i to the reading, so the result is 7012500, 7012501, 7012502 only if the
            // jobs ran in posting order.
            seen.push_back(std::get<RigReading>(session.Read(config)).frequencyHz + i);
            // seen is touched only on the worker thread until the last job hands a copy over
            // through the promise.
            if (i == 2)
                readings.set_value(seen);
        });
    auto future = readings.get_future();
    ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(future.get(), (std::vector<std::uint64_t>{7012500, 7012501, 7012502}));
    // Shutdown returns true when the worker stops within the 2 s it is given.
    EXPECT_TRUE(worker.Shutdown(2s));

    std::lock_guard lock(notes->mutex);
    ASSERT_EQ(notes->opens.size(), 1u); // kept open between reads
    EXPECT_EQ(notes->opens.front(), workerThread);
    ASSERT_FALSE(notes->closes.empty());
    EXPECT_NE(workerThread, std::this_thread::get_id());
    for (std::thread::id closedOn : notes->closes)
        EXPECT_EQ(closedOn, workerThread);
}

TEST(RigWorkerTest, ShutdownLeavesAHungReadAfterItsLimitAndDropsWhatWaits) {
    testing::SilentListener silent;
    RigWorker worker(MakeHamlibRig);
    // The job captures these by value as shared pointers, because it keeps running after Shutdown
    // gives up and must not touch the test's stack.
    auto started = std::make_shared<std::promise<void>>();
    auto finished = std::make_shared<std::promise<void>>();
    auto laterRan = std::make_shared<std::atomic<bool>>(false);
    // A 1500 ms limit, so the read blocks for about two limits (about 3 s), far longer than the
    // 200 ms Shutdown waits.
    const RigConfig config{2, silent.Address(), 0, 1500};
    worker.Post([started, finished, config](RigSession& session, std::stop_token stop) {
        started->set_value();
        session.Read(config); // blocks for the time limit, twice over
        EXPECT_TRUE(stop.stop_requested());
        finished->set_value();
    });
    worker.Post([laterRan](RigSession&, std::stop_token) { *laterRan = true; });
    ASSERT_EQ(started->get_future().wait_for(2s), std::future_status::ready);

    const auto start = Clock::now();
    // false because the blocked job is still running when the 200 ms are up.
    EXPECT_FALSE(worker.Shutdown(200ms));
    // The 700 ms bound allows scheduling slack over the 200 ms limit but is far under the read's 3
    // s.
    EXPECT_LT(Clock::now() - start, 700ms);
    // The abandoned thread still ends by itself, and runs nothing more.
    EXPECT_EQ(finished->get_future().wait_for(8s), std::future_status::ready);
    // A moment for any further job to run if the worker wrongly went on to the queued one.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(*laterRan);
}

} // namespace
} // namespace pelorin::rig
