#pragma once

#include "hamlog/hamlog_port.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace pelorin::ui {

// One long-lived thread that owns the Hamlog port and runs the queries, so a
// slow or hung Hamlog never blocks the windows. The port is made, used and
// destroyed on that thread alone: a Win32 reply window only receives on the
// thread that created it. A running query never holds the program up at its
// end: Shutdown abandons it.
class HamlogQueryThread {
public:
    using PortFactory = std::function<std::unique_ptr<hamlog::HamlogPort>()>;

    // How long the destructor waits for the thread before leaving it behind.
    static constexpr std::chrono::milliseconds kShutdownLimit{500};

    explicit HamlogQueryThread(PortFactory makePort);
    ~HamlogQueryThread(); // Shutdown(kShutdownLimit)
    HamlogQueryThread(const HamlogQueryThread&) = delete;
    HamlogQueryThread& operator=(const HamlogQueryThread&) = delete;

    // Runs `job` on the query thread, then `done` on the thread that made this
    // object (unless `context` is gone by then). Refused, returning false, while an
    // earlier job has not reached its `done`, and after Stop.
    bool Run(std::function<void(hamlog::HamlogPort&)> job, QObject* context,
             std::function<void()> done);

    bool Busy() const { return busy_; }

    // Abandons the running job (the port's Abandon) and refuses new ones;
    // no `done` runs any more. Does not wait.
    void Stop();
    // Stop, then waits at most `limit` for the thread to end, and leaves it
    // to finish on its own after that.
    void Shutdown(std::chrono::milliseconds limit);

private:
    struct Shared;
    // The thread's loop; it owns the port.
    static void Serve(const std::shared_ptr<Shared>& shared, const PortFactory& makePort);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    QObject receiver_;  // lives on the caller's thread; takes the completions
    bool busy_ = false; // touched on the caller's thread only
};

} // namespace pelorin::ui
