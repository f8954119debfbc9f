/*
 * Test helpers that run a real rigctld child on a free loopback port and talk to it over plain
 * sockets. RigctldProcess picks a port with UnusedLoopbackPort, forks and execs rigctld, and
 * counts it as started only once a LineConnection gets an answer to a query. Kill ends the child
 * with SIGTERM, then SIGKILL, and reaps it; Restart reuses the stored port. Set and Command open a
 * fresh LineConnection for each use. SilentListener binds and listens but never accepts, and
 * LineConnection splits received bytes into newline-terminated answer lines.
 */
#include "tests/rig/rigctld_process.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pelorin::rig::testing {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Returns -1 if the socket or the connect fails. TCP_NODELAY sends each short command line at once
// instead of holding it back.
int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_in address = Loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// A listening socket on a free loopback port; its port in `port`.
int BindFree(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Polls waitpid every 5 ms until the limit. ECHILD means the child was already reaped, which also
// counts as gone.
bool WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace

// If binding fails, port stays 0.
int UnusedLoopbackPort() {
    int port = 0;
    const int fd = BindFree(port);
    if (fd >= 0)
        ::close(fd); // bound, never listened: a connect is refused
    return port;
}

// If all five attempts fail, pid_ stays -1, so Running() is false and the fixture's assertion
// reports it.
RigctldProcess::RigctldProcess() {
    // The port is free when chosen; another process may take it before
    // rigctld binds, so try a few.
    for (int attempt = 0; attempt < 5 && !Running(); ++attempt)
        Start(UnusedLoopbackPort());
}

RigctldProcess::~RigctldProcess() {
    Kill();
}

bool RigctldProcess::Start(int port) {
    const std::string portText = std::to_string(port);
    // "-m 1" selects the dummy rig, "-T" the listen address and "-t" the port.
    const char* argv[] = {"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", portText.c_str(), nullptr};
    // The parent's id is taken before the fork, so the child can tell whether its parent died
    // before the death signal was armed.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Ends with the test process, even when that one is killed (a time
        // limit, a crash), so no daemon outlives the run.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent already died between fork and prctl, so the death signal would never fire;
        // the child exits instead of running unowned.
        if (::getppid() != parent)
            ::_exit(127);
        ::execvp("rigctld", const_cast<char**>(argv));
        ::_exit(127);
    }
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
        // The child has exited, either because it could not bind or because exec failed with 127.
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return false; // it could not bind
        // Ready once it answers a query: a listener that merely accepts may
        // be another process's that took the port first.
        LineConnection probe(port);
        // "f" asks for the frequency, a one-line answer. The child must also still be alive, so an
        // answer from a different process on the port is not taken as this daemon's.
        if (probe.Connected() && !probe.Ask("f\n", 1).empty() &&
            ::waitpid(pid, nullptr, WNOHANG) == 0) {
            pid_ = pid;
            port_ = port;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    // After 5 s without an answer the child is killed and reaped, so no zombie is left.
    WaitForExit(pid, std::chrono::seconds(2));
    return false;
}

bool RigctldProcess::Kill() {
    // Nothing running counts as already gone.
    if (pid_ <= 0)
        return true;
    ::kill(pid_, SIGTERM);
    if (!WaitForExit(pid_, std::chrono::seconds(2))) {
        ::kill(pid_, SIGKILL);
        WaitForExit(pid_, std::chrono::seconds(2));
    }
    // port_ is kept, so Restart can start again on the same port.
    pid_ = -1;
    return true;
}

bool RigctldProcess::Restart() {
    Kill();
    // The old listener's port may linger a moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Up to 20 tries 50 ms apart, each also waiting for the start itself, while the old socket
        // releases the port.
        if (Start(port_))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string RigctldProcess::Command(const std::string& line) const {
    LineConnection connection(port_);
    // A failed connect gives "", the same as no answer.
    return connection.Connected() ? connection.Ask(line + "\n", 1) : std::string();
}

std::string RigctldProcess::Set(long long hz, const std::string& mode) const {
    std::string frequency, modeAnswer;
    // rigctld under load now and then drops a connection that follows a
    // closed one unanswered; setting again is harmless.
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
        LineConnection connection(port_);
        // Both commands go over the same connection, so a dropped connection shows as empty
        // answers.
        frequency = connection.Ask("F " + std::to_string(hz) + "\n", 1);
        modeAnswer = connection.Ask("M " + mode + " 0\n", 1);
        if (frequency == "RPRT 0" && modeAnswer == "RPRT 0")
            return {};
        // Both answered but not with "RPRT 0": the daemon refused the values, and retrying would
        // only repeat that.
        if (!frequency.empty() && !modeAnswer.empty())
            break; // a real refusal
    }
    // Any non-empty result fails the caller's ASSERT_EQ and shows both answers.
    return "F answered [" + frequency + "], M answered [" + modeAnswer + "]";
}

SilentListener::SilentListener() {
    fd_ = BindFree(port_);
    // Never accepting still lets the kernel complete connections into the backlog, so clients
    // connect and then wait for answers that never come.
    if (fd_ >= 0)
        ::listen(fd_, 16);
}

SilentListener::~SilentListener() {
    if (fd_ >= 0)
        ::close(fd_);
}

LineConnection::LineConnection(int port) : fd_(Connect(port)) {}

LineConnection::~LineConnection() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Returns "" when there is no connection or the request is not sent whole. MSG_NOSIGNAL turns a
// closed peer into an error instead of SIGPIPE.
std::string LineConnection::Ask(const std::string& request, int lines) {
    if (fd_ < 0 || ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) !=
                       static_cast<ssize_t>(request.size()))
        return {};
    std::string answer;
    for (int got = 0; got < lines;) {
        const std::size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            // Several answer lines are joined with "\n". Bytes after the last needed line stay in
            // buffer_ for the next Ask.
            answer += (got ? "\n" : "") + buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            ++got;
            continue;
        }
        pollfd wait{fd_, POLLIN, 0};
        // Waits up to 2 s for each chunk. On timeout or error, the lines collected so far are
        // returned.
        if (::poll(&wait, 1, 2000) <= 0)
            return answer;
        char chunk[256];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        // The peer closed or the read failed, so the partial answer is returned.
        if (n <= 0)
            return answer;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    return answer;
}

} // namespace pelorin::rig::testing
