/*
 * Runs the bridge helper under Wine as a child process and drives it over a pair of non-blocking
 * pipes, one text line per request and per answer. Each public call takes the mutex and goes
 * through WithBridge. WithBridge starts the bridge when none runs, runs one exchange, retries once
 * with a fresh bridge if the kept one had died, and kills it on any failure. Every wait polls the
 * pipe together with a wake pipe, so Abandon can break a wait from another thread without the
 * mutex. The destructor asks the bridge to quit before killing it.
 */
#include "hamlog/transport/wine_bridge_port.h"

#include "hamlog/transport/bridge_location.h"
#include "hamlog/transport/bridge_protocol.h"
#include "pelorin/build_config.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pelorin::hamlog {
namespace {

// A reply is at most a few kilobytes; far more means the stream is garbage.
constexpr std::size_t kMaxAnswerLine = 16u << 20;

// Clamped so a past deadline polls without waiting and a distant one still fits poll's int
// timeout.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}

// Copies the inherited environment but drops any WINEDEBUG entry, so the one added below is the
// only one.
std::vector<std::string> BridgeEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "WINEDEBUG=", 10) != 0) {
            env.emplace_back(*entry);
        }
    }
    env.emplace_back("WINEDEBUG=-all");
    // A WINEDLLOVERRIDES the user already set is passed on unchanged.
    if (std::getenv("WINEDLLOVERRIDES") == nullptr) {
        // Keeps Wine from offering to install its Mono and Gecko add-ons.
        env.emplace_back("WINEDLLOVERRIDES=mscoree,mshtml=");
    }
    return env;
}

// The pointers point into `texts`, which must outlive them and stay unmodified; the trailing null
// ends the argv or envp array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Resetting to -1 makes a second close, as Stop and the destructor both do, a no-op.
void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

WineBridgeOptions OptionsFor(std::string bridgePath) {
    WineBridgeOptions options;
    options.bridgePath = std::move(bridgePath);
    return options;
}

} // namespace

WineBridgePort::WineBridgePort(std::string bridgePath)
    : WineBridgePort(OptionsFor(std::move(bridgePath))) {}

WineBridgePort::WineBridgePort(WineBridgeOptions options) : options_(std::move(options)) {
    if (options_.wineCommand.empty()) {
        const char* wine = std::getenv("PELORIN_WINE");
        options_.wineCommand = wine != nullptr && *wine != '\0' ? wine : "wine";
    }
    // Non-blocking so Abandon's write never blocks. If the pipe cannot be made, both ends stay -1;
    // poll ignores a negative descriptor, so waits then simply have no wake.
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        wake_[0] = wake_[1] = -1;
    }
}

WineBridgePort::~WineBridgePort() {
    const std::lock_guard lock(mutex_);
    // After Abandon the QUIT is skipped, since every wait would fail at once; Stop below kills
    // instead.
    if (pid_ != 0 && !abandoned_) {
        // Let it end cleanly for a moment, then make sure.
        WriteLine("QUIT", Clock::now() + std::chrono::milliseconds(200));
        // Closing our write end gives the bridge end of input as well.
        CloseFd(toBridge_);
        const auto deadline = Clock::now() + std::chrono::milliseconds(1000);
        // StillRunning reaps a bridge that has exited and clears pid_, so Stop below then has
        // nothing to kill.
        while (StillRunning() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    Stop();
    CloseFd(wake_[0]);
    CloseFd(wake_[1]);
}

// Takes no mutex, so it reaches a thread that holds the mutex inside a wait. The flag stops later
// starts, and the byte, never read, wakes the poll in progress and every later one.
void WineBridgePort::Abandon() {
    abandoned_ = true;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wake_[1], &byte, 1);
}

bool WineBridgePort::Wait(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd waits[2] = {{fd, events, 0}, {wake_[0], POLLIN, 0}};
        const int ready = poll(waits, 2, MillisecondsUntil(deadline));
        // An interrupted poll starts again, with the time left recomputed from the deadline.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // False when time ran out, when poll failed, or when the wake pipe is readable. An error
        // or hang-up on `fd` counts as ready, leaving the following read or write to report Gone.
        return ready > 0 && waits[1].revents == 0 && !abandoned_;
    }
}

// Takes the mutex, so it waits while another call is talking to the bridge.
pid_t WineBridgePort::BridgeProcessId() const {
    const std::lock_guard lock(mutex_);
    return pid_;
}

// Never blocks. Any waitpid result but 0 (an exit, or an error such as no such child) counts the
// bridge as gone.
bool WineBridgePort::StillRunning() {
    if (pid_ == 0) {
        return false;
    }
    int status = 0;
    const pid_t waited = waitpid(pid_, &status, WNOHANG);
    if (waited == 0) {
        return true;
    }
    pid_ = 0; // reaped (or not ours any more)
    // With pid_ already 0, Stop only closes the pipes and drops buffered text.
    Stop();
    return false;
}

// Leftover buffered text is dropped so a dead bridge's partial answer never reaches the next one.
void WineBridgePort::Stop() {
    CloseFd(toBridge_);
    CloseFd(fromBridge_);
    buffered_.clear();
    if (pid_ != 0) {
        // SIGKILL, then a blocking wait that restarts on EINTR, so no zombie remains.
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
    }
}

bool WineBridgePort::Start() {
    // Nothing is tried after Abandon or when the bridge file cannot be read.
    if (abandoned_ || options_.bridgePath.empty() ||
        access(options_.bridgePath.c_str(), R_OK) != 0) {
        return false;
    }
    int input[2];
    int output[2];
    // All four ends are close-on-exec; the child gets only the two copies made by the dup2
    // actions, which do not carry the flag.
    if (pipe2(input, O_CLOEXEC) != 0) {
        return false;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const std::string errorPath =
        options_.stderrPath.empty() ? std::string("/dev/null") : options_.stderrPath;
    // The child opens stderr itself, appending, and creates the file with mode 0600 when missing.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // Wine's own processes outlive the bridge (they live as long as the
    // wineserver); anything else of ours they inherited, such as the browser
    // engine's link to its helper processes, would keep those alive for good.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The child starts with no signal blocked and SIGPIPE at its default, whatever this process
    // has set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv[0] is the Wine command and argv[1] the bridge path; posix_spawnp looks the command up
    // in PATH.
    std::vector<std::string> args{options_.wineCommand, options_.bridgePath};
    std::vector<std::string> env = BridgeEnvironment();
    auto argv = Pointers(args);
    auto envp = Pointers(env);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, options_.wineCommand.c_str(), &actions, &attributes,
                                     argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent drops the child's ends in every case, so a read sees end of file once the bridge
    // exits.
    close(input[0]);
    close(output[1]);
    if (spawned != 0) {
        close(input[1]);
        close(output[0]);
        return false;
    }
    pid_ = pid;
    toBridge_ = input[1];
    fromBridge_ = output[0];
    // Non-blocking so reads and writes never block past a deadline; the waiting happens in poll
    // instead.
    fcntl(toBridge_, F_SETFL, fcntl(toBridge_, F_GETFL) | O_NONBLOCK);
    fcntl(fromBridge_, F_SETFL, fcntl(fromBridge_, F_GETFL) | O_NONBLOCK);

    // Only the very first start of this object gets the longer limit.
    const auto limit = startedBefore_ ? options_.restartLimit : options_.firstStartLimit;
    startedBefore_ = true;
    const auto deadline = Clock::now() + limit;
    // Skip whatever Wine itself may print before the greeting.
    std::string line;
    // Lines before the greeting are skipped; a time out, end of file or abandonment ends the loop.
    while (ReadLine(line, deadline) == Outcome::Ok) {
        if (line == bridge::kGreeting) {
            return true;
        }
    }
    // A bridge that never greeted is killed and reaped.
    Stop();
    return false;
}

bool WineBridgePort::EnsureRunning() {
    return StillRunning() || Start();
}

WineBridgePort::Outcome WineBridgePort::WriteLine(const std::string& text,
                                                  Clock::time_point deadline) {
    const std::string line = text + "\n";
    // A bridge that died must not kill us with SIGPIPE: block it for this
    // thread and take back a SIGPIPE that our write raised.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE already pending before our write is left for its owner; only one our write raised
    // is taken back below.
    const bool pipePendingBefore = sigismember(&pending, SIGPIPE) == 1;

    Outcome outcome = Outcome::Ok;
    std::size_t written = 0;
    while (written < line.size()) {
        // A partial write continues from where it stopped.
        const ssize_t n = write(toBridge_, line.data() + written, line.size() - written);
        if (n >= 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        // Pipe full: wait for room until the deadline; a time out or abandonment gives Failed.
        if (errno == EAGAIN) {
            if (Wait(toBridge_, POLLOUT, deadline)) {
                continue;
            }
            outcome = Outcome::Failed;
        } else {
            // Any other error, such as EPIPE from a bridge that closed its input, means the bridge
            // is gone.
            outcome = Outcome::Gone;
        }
        break;
    }
    if (outcome == Outcome::Gone && !pipePendingBefore) {
        const timespec now{0, 0};
        // The zero timeout takes back the pending SIGPIPE without waiting.
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    return outcome;
}

WineBridgePort::Outcome WineBridgePort::ReadLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
        // Complete lines already buffered are served first; text after the first newline stays for
        // the next call.
        const std::size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            line.assign(buffered_, 0, end);
            buffered_.erase(0, end + 1);
            // A trailing CR is dropped, so a line ended with CR LF matches like one ended with LF.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return Outcome::Ok;
        }
        // Checked only while no newline is buffered; the limit is 16 MiB.
        if (buffered_.size() > kMaxAnswerLine) {
            return Outcome::Failed;
        }
        if (!Wait(fromBridge_, POLLIN, deadline)) {
            return Outcome::Failed; // time limit, or abandoned
        }
        char chunk[65536];
        const ssize_t n = read(fromBridge_, chunk, sizeof chunk);
        if (n > 0) {
            buffered_.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return Outcome::Gone;
        } else if (errno != EINTR && errno != EAGAIN) {
            return Outcome::Gone;
        }
    }
}

// The caller holds mutex_. The exchange returns an Outcome and must reset its own results, since
// it can run twice.
template <typename Exchange> void WineBridgePort::WithBridge(Exchange&& exchange) {
    if (abandoned_) {
        Stop();
        return;
    }
    const bool wasRunning = StillRunning();
    if (!wasRunning && !Start()) {
        return;
    }
    Outcome outcome = exchange();
    // Only a bridge kept from before is retried; a freshly started one that fails, or any Failed
    // outcome, is not.
    if (outcome == Outcome::Gone && wasRunning && !abandoned_) {
        // The bridge we kept had died since its last use: one fresh try.
        Stop();
        if (!Start()) {
            return;
        }
        outcome = exchange();
    }
    // After a time out or a garbled answer the bridge is killed, so a late half-answer cannot be
    // read as the reply to the next request.
    if (outcome != Outcome::Ok) {
        Stop();
    }
}

void WineBridgePort::EnumerateWindows(const std::function<bool(const WindowInfo&)>& visit) {
    std::vector<WindowInfo> windows;
    {
        const std::lock_guard lock(mutex_);
        WithBridge([&] {
            // Cleared because the exchange may run a second time after a restart.
            windows.clear();
            const auto deadline = Clock::now() + options_.listLimit;
            Outcome outcome = WriteLine("LIST", deadline);
            std::string line;
            // One deadline covers the whole list; window lines are collected until "END".
            while (outcome == Outcome::Ok && (outcome = ReadLine(line, deadline)) == Outcome::Ok &&
                   line != "END") {
                auto window = bridge::ParseWindowLine(line);
                // One unreadable line fails the whole list and the bridge.
                if (!window) {
                    outcome = Outcome::Failed;
                    break;
                }
                windows.push_back(std::move(*window));
            }
            // A partial list is dropped, so the visitor sees every window or none.
            if (outcome != Outcome::Ok) {
                windows.clear();
            }
            return outcome;
        });
    }
    // The visitor runs after the mutex is released, so it can call Send without a deadlock.
    for (const auto& window : windows) {
        if (!visit(window)) {
            break;
        }
    }
}

SendResult WineBridgePort::Send(WindowHandle window, std::uint32_t code, std::string_view data,
                                std::chrono::milliseconds timeout) {
    // A negative timeout becomes 0, and any very long one is capped at INT_MAX / 2 milliseconds.
    const auto limit =
        std::clamp(timeout, std::chrono::milliseconds(0), std::chrono::milliseconds(INT_MAX / 2));
    SendResult result;
    bool answered = false;
    {
        const std::lock_guard lock(mutex_);
        WithBridge([&] {
            // The margin gives a bridge that timed out its own send time to report that before it
            // counts as stuck; with defaults a 3000 ms send waits up to 4500 ms.
            const auto deadline = Clock::now() + limit + options_.sendMargin;
            const bridge::SendRequest request{window, code, limit, std::string(data)};
            Outcome outcome = WriteLine(bridge::FormatSendRequest(request), deadline);
            std::string line;
            // Exactly one answer line follows a send request.
            if (outcome == Outcome::Ok && (outcome = ReadLine(line, deadline)) == Outcome::Ok) {
                if (auto parsed = bridge::ParseSendResult(line)) {
                    result = std::move(*parsed);
                    answered = true;
                } else {
                    outcome = Outcome::Failed;
                }
            }
            return outcome;
        });
    }
    if (!answered) {
        // No answer in time (or no bridge): the same as a send that timed out.
        result = SendResult{0, true, std::nullopt};
    }
    return result;
}

std::string DefaultBridgePath() {
    const char* given = std::getenv("PELORIN_HAMLOG_BRIDGE");
    std::string self(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
    // readlink adds no NUL and returns -1 on failure; the text is cut to the bytes written, or
    // emptied, which leaves only relative candidates.
    self.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return LocateBridge(given != nullptr ? given : "", self, PELORIN_LIBEXEC_FROM_BIN,
                        [](const std::string& path) { return access(path.c_str(), F_OK) == 0; });
}

} // namespace pelorin::hamlog
