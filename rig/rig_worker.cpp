#include "rig/rig_worker.h"

#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <thread>

#ifndef _WIN32
#include <pthread.h>
#endif

namespace pelorin::rig {

// Lives as long as the thread or its owner, whichever is longer, so an
// abandoned thread never touches freed memory.
struct RigWorker::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<Job> jobs;
    std::stop_source stop;
    bool done = false;
    std::thread thread;
};

namespace {

// A write to a daemon that went away raises SIGPIPE, which would end the
// program; blocked on this thread, the write fails with EPIPE instead.
void BlockBrokenPipe() {
#ifndef _WIN32
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
#endif
}

} // namespace

RigWorker::RigWorker(PortFactory makePort) : shared_(std::make_shared<Shared>()) {
    shared_->thread = std::thread([shared = shared_, makePort = std::move(makePort)] {
        BlockBrokenPipe();
        {
            RigSession session(makePort());
            const std::stop_token stop = shared->stop.get_token();
            for (;;) {
                Job job;
                {
                    std::unique_lock lock(shared->mutex);
                    shared->wake.wait(
                        lock, [&] { return stop.stop_requested() || !shared->jobs.empty(); });
                    if (stop.stop_requested())
                        break;
                    job = std::move(shared->jobs.front());
                    shared->jobs.pop_front();
                }
                job(session, stop);
            }
        } // the session closes the rig here, on its own thread
        std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->finished.notify_all();
    });
}

RigWorker::~RigWorker() {
    Shutdown(std::chrono::seconds(1));
}

void RigWorker::Post(Job job) {
    if (shutDown_)
        return;
    std::lock_guard lock(shared_->mutex);
    shared_->jobs.push_back(std::move(job));
    shared_->wake.notify_one();
}

void RigWorker::DropPending() {
    std::lock_guard lock(shared_->mutex);
    shared_->jobs.clear();
}

bool RigWorker::Shutdown(std::chrono::milliseconds limit) {
    if (shutDown_)
        return true;
    shutDown_ = true;
    bool ended;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->jobs.clear();
        shared_->stop.request_stop();
        shared_->wake.notify_all();
        ended = shared_->finished.wait_for(lock, limit, [&] { return shared_->done; });
    }
    if (ended)
        shared_->thread.join();
    else
        shared_->thread.detach();
    return ended;
}

} // namespace pelorin::rig
