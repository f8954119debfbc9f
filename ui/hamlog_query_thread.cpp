#include "ui/hamlog_query_thread.h"

#include <QPointer>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace pelorin::ui {

// Between the caller and the thread, which may outlive its owner.
struct HamlogQueryThread::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // Each is given the port, or null when none could be made.
    std::deque<std::function<void(hamlog::HamlogPort*)>> jobs;
    bool stopping = false;
    bool finished = false;
    hamlog::HamlogPort* port = nullptr; // while it exists, for Stop
    QObject* receiver = nullptr;        // null once the owner stopped
};

void HamlogQueryThread::Serve(const std::shared_ptr<Shared>& shared, const PortFactory& makePort) {
    std::unique_ptr<hamlog::HamlogPort> port;
    for (;;) {
        std::function<void(hamlog::HamlogPort*)> job;
        {
            std::unique_lock lock(shared->mutex);
            shared->changed.wait(lock, [&] { return shared->stopping || !shared->jobs.empty(); });
            if (shared->stopping)
                break;
            job = std::move(shared->jobs.front());
            shared->jobs.pop_front();
        }
        if (!port) {
            port = makePort();
            const std::lock_guard lock(shared->mutex);
            shared->port = port.get();
            if (port && shared->stopping)
                port->Abandon();
        }
        job(port.get());
    }
    {
        const std::lock_guard lock(shared->mutex);
        shared->port = nullptr;
    }
    if (port)
        port->Abandon(); // its end must not wait for a peer either
    port.reset();
    const std::lock_guard lock(shared->mutex);
    shared->finished = true;
    shared->changed.notify_all();
}

HamlogQueryThread::HamlogQueryThread(PortFactory makePort) : shared_(std::make_shared<Shared>()) {
    shared_->receiver = &receiver_;
    thread_ = std::thread(
        [shared = shared_, makePort = std::move(makePort)] { Serve(shared, makePort); });
}

HamlogQueryThread::~HamlogQueryThread() {
    Shutdown(kShutdownLimit);
}

bool HamlogQueryThread::Run(std::function<void(hamlog::HamlogPort&)> job, QObject* context,
                            std::function<void()> done) {
    if (busy_)
        return false;
    QPointer<QObject> guard(context);
    auto completion = [this, guard, done = std::move(done)] {
        busy_ = false;
        if (guard)
            done();
    };
    const std::lock_guard lock(shared_->mutex);
    if (shared_->stopping)
        return false;
    busy_ = true;
    shared_->jobs.push_back([shared = shared_, job = std::move(job),
                             completion = std::move(completion)](hamlog::HamlogPort* port) {
        if (port)
            job(*port);
        // The receiver is alive while it is set: its owner clears it first.
        const std::lock_guard posting(shared->mutex);
        if (shared->receiver)
            QMetaObject::invokeMethod(shared->receiver, completion, Qt::QueuedConnection);
    });
    shared_->changed.notify_all();
    return true;
}

void HamlogQueryThread::Stop() {
    const std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    shared_->receiver = nullptr;
    if (shared_->port)
        shared_->port->Abandon();
    shared_->changed.notify_all();
}

void HamlogQueryThread::Shutdown(std::chrono::milliseconds limit) {
    Stop();
    if (!thread_.joinable())
        return;
    bool finished = false;
    {
        std::unique_lock lock(shared_->mutex);
        finished = shared_->changed.wait_for(lock, limit, [&] { return shared_->finished; });
    }
    if (finished)
        thread_.join();
    else
        thread_.detach(); // a port that could not be woken; the process may end without it
}

} // namespace pelorin::ui
