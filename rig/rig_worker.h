#pragma once

#include "rig/rig_session.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

namespace pelorin::rig {

// One thread that owns the rig: the port is made, used and closed there
// alone, and jobs run in the order they were posted. Hamlib calls cannot be
// interrupted, so a stop waits a bounded time and then leaves a job that is
// still inside one to end by itself.
class RigWorker {
public:
    using PortFactory = std::function<std::unique_ptr<RigPort>()>;
    using Job = std::function<void(RigSession& session, std::stop_token stop)>;

    explicit RigWorker(PortFactory makePort);
    // Shutdown with a limit of one second, unless it ran already.
    ~RigWorker();
    RigWorker(const RigWorker&) = delete;
    RigWorker& operator=(const RigWorker&) = delete;

    // Ignored after Shutdown.
    void Post(Job job);
    // Jobs not yet started are dropped.
    void DropPending();
    // Stops the thread and waits up to `limit` for it to close the rig.
    // False when a job was still running at the limit: the thread is then
    // abandoned and ends once that call returns.
    bool Shutdown(std::chrono::milliseconds limit);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    bool shutDown_ = false;
};

} // namespace pelorin::rig
