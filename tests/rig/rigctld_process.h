#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

namespace pelorin::rig::testing {

// A real `rigctld -m 1` (Hamlib's dummy rig) on a free loopback port, ended
// by its process id when this object goes, whatever the test did.
class RigctldProcess {
public:
    RigctldProcess();
    ~RigctldProcess();
    RigctldProcess(const RigctldProcess&) = delete;
    RigctldProcess& operator=(const RigctldProcess&) = delete;

    bool Running() const { return pid_ > 0; }
    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Sends one command line on a connection of its own and returns the
    // first answer line ("RPRT 0" for a set), or "" when there is none.
    std::string Command(const std::string& line) const;
    // Sets the dummy's current VFO; "" when done, else what it answered.
    std::string Set(long long hz, const std::string& mode) const;
    // Ends the daemon now; true once it is gone.
    bool Kill();
    // Starts it again on the same port.
    bool Restart();

private:
    bool Start(int port);
    pid_t pid_ = -1;
    int port_ = 0;
};

// A loopback port with a listener that never accepts nor answers: a rig
// daemon that hangs. The connection succeeds, every read times out.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port nothing listens on.
int UnusedLoopbackPort();

// One request and its one-line answer on an open connection.
class LineConnection {
public:
    explicit LineConnection(int port);
    ~LineConnection();
    LineConnection(const LineConnection&) = delete;
    LineConnection& operator=(const LineConnection&) = delete;
    bool Connected() const { return fd_ >= 0; }
    // Writes `request` and reads until `lines` answer lines arrived.
    std::string Ask(const std::string& request, int lines);

private:
    int fd_ = -1;
    std::string buffer_;
};

} // namespace pelorin::rig::testing
