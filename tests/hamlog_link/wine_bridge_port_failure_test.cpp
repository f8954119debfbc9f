// The Linux port against stand-in bridges (shell scripts run by "sh" in the
// place of wine): what it does when the bridge is missing, dies or stalls.

#include "hamlog/transport/wine_bridge_port.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using pelorin::hamlog::WindowInfo;
using pelorin::hamlog::WineBridgeOptions;
using pelorin::hamlog::WineBridgePort;
using Clock = std::chrono::steady_clock;

// The first line the port must read from a started bridge. Scripts that print any other first line
// count as unusable.
constexpr char kGreet[] = "printf 'PELORIN-HAMLOG-BRIDGE 1\\n'\n";
// Answers LIST with one window and SEND with a fixed reply, forever.
constexpr char kWorkingLoop[] = "while read -r line; do\n"
                                "  case $line in\n"
                                "    LIST) printf 'WINDOW 7 x5454687769 x41\\nEND\\n' ;;\n"
                                "    SEND*) printf 'RESULT 1 0 x6f6b\\n' ;;\n"
                                "  esac\n"
                                "done\n";

// Writes each script body to a file named by the test process id in the temporary folder, and
// points the port at it with sh as the command that runs it. TearDown removes the file and ignores
// any error.
class StandInBridge : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(script_, ignored);
    }

    // The short limits keep failing cases quick. Starts wait at most 1.5 s and a LIST 400 ms. The
    // stalled-send test allows sendMargin, 300 ms, on top of a send's own limit.
    WineBridgeOptions Options(const std::string& body) {
        script_ = std::filesystem::temp_directory_path() /
                  ("pelorin-bridge-" + std::to_string(getpid()) + ".sh");
        std::ofstream(script_) << body;
        WineBridgeOptions options;
        options.wineCommand = "sh";
        options.bridgePath = script_.string();
        options.firstStartLimit = 1500ms;
        options.restartLimit = 1500ms;
        options.listLimit = 400ms;
        options.sendMargin = 300ms;
        return options;
    }

    // Counts every window the port reports; the visitor always returns true so that enumeration
    // goes on.
    static std::size_t CountWindows(WineBridgePort& port) {
        std::size_t count = 0;
        port.EnumerateWindows([&](const WindowInfo&) {
            ++count;
            return true;
        });
        return count;
    }

    // Signal 0 sends nothing. Failure with ESRCH means no such process remains, so a child left
    // unreaped would still count as present.
    static bool Reaped(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

    std::filesystem::path script_;
};

// The script answers LIST with one window and SEND with a fixed reply. The port must decode these
// into handle 7 with its class and title, and into result 1 with its reply text.
TEST_F(StandInBridge, WorkingBridgeAnswersListAndSend) {
    WineBridgePort port(Options(std::string(kGreet) + kWorkingLoop));
    std::vector<WindowInfo> windows;
    port.EnumerateWindows([&](const WindowInfo& window) {
        windows.push_back(window);
        return true;
    });
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].handle, 7u);
    EXPECT_EQ(windows[0].className, "TThwi");
    EXPECT_EQ(windows[0].title, "A");
    const auto sent = port.Send(7, 0x100073, {}, 1000ms);
    EXPECT_EQ(sent.result, 1);
    EXPECT_FALSE(sent.timedOut);
    EXPECT_EQ(sent.reply, "ok");
}

// Each case leaves the port with no bridge. Both an enumeration and a send come back empty, the
// send is reported as timed out with no reply, and no process id is kept.
TEST_F(StandInBridge, UnusableBridgeFindsNothingAtOnceAndTriesAgainNextTime) {
    struct Case {
        const char* what;
        std::string wine;
        std::string bridge; // empty: a script that exits at once
    };
    const Case cases[] = {
        {"no bridge file", "sh", "/nonexistent/pelorin-hamlog-bridge.exe"},
        {"no wine", "/nonexistent/wine", ""},
        {"bridge ends at once", "sh", ""},
        {"wrong greeting", "sh", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wrong-greeting script prints another first line and then stays alive, so only it
        // makes the port wait out a start limit. The other scripts exit with status 3 or are never
        // run.
        auto options =
            Options(c.bridge == "-" ? "printf 'SOMETHING ELSE 2\\n'\nsleep 30\n" : "exit 3\n");
        options.wineCommand = c.wine;
        // The marker - and an empty bridge both keep the script's own path; any other value
        // replaces it.
        if (!c.bridge.empty() && c.bridge != "-") {
            options.bridgePath = c.bridge;
        }
        WineBridgePort port(options);
        // Each of the two uses may wait out restartLimit for the stalled greeting: 2 × 1.5 s + 1 s
        // of slack gives the 4 s bound.
        const auto start = Clock::now();
        EXPECT_EQ(CountWindows(port), 0u);
        const auto sent = port.Send(1, 0x100073, {}, 200ms);
        EXPECT_EQ(sent.result, 0);
        EXPECT_TRUE(sent.timedOut);
        EXPECT_FALSE(sent.reply.has_value());
        EXPECT_EQ(port.BridgeProcessId(), 0);
        // Both uses tried a start; only the stalled greeting costs its limit.
        EXPECT_LT(Clock::now() - start, 2 * options.restartLimit + 1s);
    }
}

// The script answers a single LIST with an empty list, so the first count is 0 while the bridge
// keeps running.
TEST_F(StandInBridge, StalledBridgeIsKilledAndReapedWithinItsLimits) {
    // Greets, answers one LIST, then reads requests and never answers.
    WineBridgePort port(Options(std::string(kGreet) + "read -r line; printf 'END\\n'\n"
                                                      "while read -r line; do :; done\n"));
    EXPECT_EQ(CountWindows(port), 0u);
    const pid_t first = port.BridgeProcessId();
    ASSERT_NE(first, 0);

    const auto start = Clock::now();
    // The send must wait at least its own 500 ms and end before 500 ms + 300 ms of sendMargin +
    // 500 ms of slack. Afterwards no process id is kept, and the old process has been reaped.
    const auto sent = port.Send(1, 0x100077, "5", 500ms);
    const auto took = Clock::now() - start;
    EXPECT_TRUE(sent.timedOut);
    EXPECT_EQ(sent.result, 0);
    EXPECT_GE(took, 500ms);
    EXPECT_LT(took, 500ms + 300ms + 500ms);
    EXPECT_EQ(port.BridgeProcessId(), 0);
    EXPECT_TRUE(Reaped(first));

    // A new bridge answers the first LIST; the stall of a LIST costs listLimit.
    EXPECT_EQ(CountWindows(port), 0u);
    const pid_t second = port.BridgeProcessId();
    ASSERT_NE(second, 0);
    // The second LIST gets no answer, so it must end within listLimit, 400 ms, plus 500 ms of
    // slack, and the new bridge must be reaped too.
    const auto listStart = Clock::now();
    EXPECT_EQ(CountWindows(port), 0u);
    EXPECT_LT(Clock::now() - listStart, 400ms + 500ms);
    EXPECT_TRUE(Reaped(second));
}

// After the outside SIGKILL the port still holds the dead process id. The next Send must notice
// this, start a new bridge and still get the reply.
TEST_F(StandInBridge, BridgeKilledBetweenUsesIsRestartedOnTheNextUse) {
    WineBridgePort port(Options(std::string(kGreet) + kWorkingLoop));
    ASSERT_EQ(CountWindows(port), 1u);
    const pid_t first = port.BridgeProcessId();
    ASSERT_NE(first, 0);
    kill(first, SIGKILL);
    EXPECT_EQ(port.Send(7, 0x100074, {}, 1000ms).reply, "ok");
    EXPECT_NE(port.BridgeProcessId(), first);
    EXPECT_EQ(CountWindows(port), 1u);
}

// Two windows are offered, but the visitor returns false on the first one, so it is called only
// once.
TEST_F(StandInBridge, EnumerationStopsWhenTheVisitorSaysSo) {
    WineBridgePort port(Options(std::string(kGreet) +
                                "while read -r line; do\n"
                                "  printf 'WINDOW 1 x41 x\\nWINDOW 2 x42 x\\nEND\\n'\n"
                                "done\n"));
    int visits = 0;
    port.EnumerateWindows([&](const WindowInfo&) {
        ++visits;
        return false;
    });
    EXPECT_EQ(visits, 1);
}

// The program is ending: a call waiting on the bridge returns at once, the
// bridge is ended by its process id, and none starts again.
TEST_F(StandInBridge, AbandonEndsTheWaitAndTheBridgeAtOnce) {
    // Each script writes its shell's pid to a .new file and renames it, so the polling loop never
    // reads a half-written number.
    const std::filesystem::path pidFile =
        std::filesystem::temp_directory_path() / ("pelorin-bridge-pid-" + std::to_string(getpid()));
    const std::string recordPid = "echo $$ > '" + pidFile.string() + ".new'; mv '" +
                                  pidFile.string() + ".new' '" + pidFile.string() + "'\n";
    struct Case {
        const char* what;
        std::string script;
        std::function<void(WineBridgePort&)> call;
    };
    // One script stalls before greeting and the other after answering one LIST. Abandon is thus
    // tested while the port waits for a start and while it waits for a send reply. exec makes the
    // sleep keep the recorded pid.
    const Case cases[] = {
        {"bridge still starting", recordPid + "exec sleep 60\n",
         [](WineBridgePort& port) { EXPECT_EQ(CountWindows(port), 0u); }},
        {"send to a hung Hamlog",
         std::string(kGreet) + "read -r line; printf 'END\\n'\n" + recordPid + "exec sleep 60\n",
         [](WineBridgePort& port) {
             EXPECT_EQ(CountWindows(port), 0u);
             EXPECT_TRUE(port.Send(1, 0x100077, "5", 30s).timedOut);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(pidFile);
        auto options = Options(c.script);
        // With 30 s limits on the start and on the send, only Abandon can end the call within the
        // 5 s bound checked below.
        options.firstStartLimit = 30s;
        WineBridgePort port(options);
        std::thread caller([&] { c.call(port); });
        pid_t bridge = 0;
        // Polls the pid file every 10 ms for up to 10 s. A read that finds no file leaves bridge
        // at 0.
        for (auto until = Clock::now() + 10s; bridge == 0 && Clock::now() < until;
             std::this_thread::sleep_for(10ms))
            std::ifstream(pidFile) >> bridge;
        // Abandon and join come before FAIL, which returns from the test: a thread still joinable
        // when destroyed would end the whole test program.
        if (bridge == 0) {
            port.Abandon();
            caller.join();
            FAIL() << "the bridge never started";
        }
        std::this_thread::sleep_for(100ms); // the call is waiting on the bridge now

        const auto abandoned = Clock::now();
        port.Abandon();
        caller.join();
        // Far below the limits it waited on (30 s).
        EXPECT_LT(Clock::now() - abandoned, 5s);
        EXPECT_TRUE(Reaped(bridge));

        // With the pid file removed, any bridge started by the calls below would write it again.
        std::filesystem::remove(pidFile);
        EXPECT_EQ(CountWindows(port), 0u);
        EXPECT_TRUE(port.Send(1, 0x100073, {}, 1s).timedOut);
        EXPECT_EQ(port.BridgeProcessId(), 0);
        EXPECT_FALSE(std::filesystem::exists(pidFile)) << "no bridge starts after abandonment";
    }
}

// setenv with overwrite 1 replaces any value already set. After unsetenv, the path is the folder
// of the running executable, read from /proc/self/exe, plus the helper name.
TEST(DefaultBridgePath, PrefersTheEnvironmentThenBesideTheExecutable) {
    setenv("PELORIN_HAMLOG_BRIDGE", "/opt/x/bridge.exe", 1);
    EXPECT_EQ(pelorin::hamlog::DefaultBridgePath(), "/opt/x/bridge.exe");
    unsetenv("PELORIN_HAMLOG_BRIDGE");
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(pelorin::hamlog::DefaultBridgePath(),
              (self.parent_path() / "pelorin-hamlog-bridge.exe").string());
}

} // namespace

// Wine's own processes outlive the bridge: they must not hold what the
// program has open (the browser engine's helpers would never end).
TEST_F(StandInBridge, BridgeInheritsNoDescriptorOfTheProgram) {
    // Descriptors without close-on-exec pass into every program started by exec, so only the
    // port's own handling can keep them from the bridge.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0); // deliberately without close-on-exec
    const std::filesystem::path listing =
        std::filesystem::temp_directory_path() / ("pelorin-fds-" + std::to_string(getpid()));
    // The script lists its own open descriptors into a file before greeting. Once one LIST has
    // been answered, the listing is complete.
    WineBridgePort port(
        Options("ls /proc/$$/fd > '" + listing.string() + "'\n" + kGreet + kWorkingLoop));
    EXPECT_EQ(CountWindows(port), 1u);

    std::ifstream in(listing);
    std::vector<int> inherited;
    for (int fd; in >> fd;)
        inherited.push_back(fd);
    // A non-empty listing shows the script ran; neither end of the pipe may appear in it.
    EXPECT_FALSE(inherited.empty());
    EXPECT_EQ(std::count(inherited.begin(), inherited.end(), ends[0]), 0);
    EXPECT_EQ(std::count(inherited.begin(), inherited.end(), ends[1]), 0);
    close(ends[0]);
    close(ends[1]);
    std::filesystem::remove(listing);
}
