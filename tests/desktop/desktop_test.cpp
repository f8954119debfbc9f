// The window on real display servers: Xvfb with openbox at laptop and HiDPI
// sizes, headless Weston and mutter for Wayland. Every server and program a
// test starts is ended by its process id, also when the test fails.
#include "app/guard_name.h"
#include "settings/ini_document.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Base() copies the caller's whole environment from this list.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pelorin::settings::IniDocument;

// A file that does not exist yet gives an empty string, so Out and Err can be polled before the
// child has written anything.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Polls every 50 ms. done() is called before the deadline is checked, so it always gets one last
// try after the limit, and a zero limit still calls it once.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (auto until = std::chrono::steady_clock::now() + limit;;
         std::this_thread::sleep_for(50ms)) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
    }
}

// The variables that pick a display never leak in from the caller.
const char* const kDisplayVariables[] = {
    "DISPLAY",          "WAYLAND_DISPLAY",      "WAYLAND_SOCKET",  "QT_QPA_PLATFORM",
    "XDG_SESSION_TYPE", "XDG_ACTIVATION_TOKEN", "QT_SCALE_FACTOR", "DBUS_SESSION_BUS_ADDRESS"};

// Each test gets a private folder under the temp directory, with a runtime folder inside it. Every
// process started through Spawn is recorded in started_ until it is reaped on purpose, so TearDown
// can end whatever is left.
class Desktop : public ::testing::Test {
protected:
    using Environment = std::map<std::string, std::string>;

    void SetUp() override {
        // A parameterised test's name holds a "/": one folder all the same.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name becomes one path component, so a "/" would otherwise create a subfolder.
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ =
            fs::temp_directory_path() / ("pelorin_desk_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir_);
        // Creating the runtime folder also creates dir_ itself.
        fs::create_directories(Runtime());
        // Owner-only access, as expected of an XDG runtime folder that the compositors and Qt put
        // their sockets in.
        fs::permissions(Runtime(), fs::perms::owner_all);
    }
    // Reverse start order ends programs before the servers they depend on.
    void TearDown() override {
        // Programs first, then the servers they use.
        for (auto it = started_.rbegin(); it != started_.rend(); ++it)
            End(*it);
        fs::remove_all(dir_);
    }

    fs::path Runtime() const { return dir_ / "rt"; }

    // The caller's environment without any variable that picks a display, so each test names its
    // display explicitly. XDG_RUNTIME_DIR points at the test's own folder, which keeps compositor
    // and program sockets there.
    Environment Base() const {
        Environment env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // An entry without "=" gives npos; npos + 1 wraps to 0, so both key and value become
            // the whole entry.
            const std::size_t eq = entry.find('=');
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        for (const char* name : kDisplayVariables)
            env.erase(name);
        env["XDG_RUNTIME_DIR"] = Runtime().string();
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1";
        return env;
    }

    // Starts `argv` with stdout and stderr in files of its own; `fd3` (if
    // any) becomes its descriptor 3.
    pid_t Spawn(const std::vector<std::string>& argv, const Environment& env,
                const std::string& name, int fd3 = -1) {
        // All argv and envp strings are built before fork, so the child only redirects and execs.
        // The char pointers stay valid because the strings live in this frame, which the child
        // inherits.
        std::vector<std::string> entries;
        for (const auto& [key, value] : env)
            entries.push_back(key + "=" + value);
        std::vector<char*> args, envp;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : entries)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const std::string out = (dir_ / (name + ".out")).string();
        const std::string err = (dir_ / (name + ".err")).string();
        const pid_t pid = ::fork();
        // Child: stdout and stderr go to name.out and name.err (truncated on each spawn). It
        // becomes its own process group and execs with PATH lookup. A failed exec exits 127, which
        // WaitExit reports as 127.
        if (pid == 0) {
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            // Used to give Xvfb the write end of a pipe as its -displayfd descriptor.
            if (fd3 >= 0)
                ::dup2(fd3, 3);
            ::setpgid(0, 0);
            ::execvpe(args[0], args.data(), envp.data());
            ::_exit(127);
        }
        started_.push_back(pid);
        return pid;
    }
    std::string Out(const std::string& name) const { return ReadFile(dir_ / (name + ".out")); }
    std::string Err(const std::string& name) const { return ReadFile(dir_ / (name + ".err")); }

    // Reaps with WNOHANG until the limit. It returns the exit code, or 128 plus the signal number
    // (SIGTERM, 15, gives 143), or nothing if the child is still running. Once reaped, the pid
    // cannot be waited for again.
    static std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds limit) {
        std::optional<int> code;
        WaitFor(
            [&] {
                int status = 0;
                if (::waitpid(pid, &status, WNOHANG) != pid)
                    return false;
                code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return true;
            },
            limit);
        return code;
    }
    // The pid leaves started_ only when it actually exited; otherwise TearDown still ends it.
    std::optional<int> Stop(pid_t pid) {
        ::kill(pid, SIGTERM);
        const std::optional<int> code = WaitExit(pid, 20s);
        if (code)
            std::erase(started_, pid);
        return code;
    }
    // kill with signal 0 only tests whether the pid can still be signalled; a reaped child fails
    // that and is skipped. After SIGTERM it gets 3 s before SIGKILL and a blocking wait.
    static void End(pid_t pid) {
        if (::kill(pid, 0) != 0)
            return;
        ::kill(pid, SIGTERM);
        if (!WaitExit(pid, 3s)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // Runs the probe's own checks in the display `env` describes.
    void RunProbe(const std::string& filter, Environment env) {
        // PELORIN_DESKTOP_PROBE is the probe binary, run here with a gtest filter for its own
        // tests.
        const pid_t pid = Spawn({PELORIN_DESKTOP_PROBE, "--gtest_filter=" + filter}, env, "probe");
        const std::optional<int> code = WaitExit(pid, 90s);
        // A probe still running after 90 s stays in started_ so TearDown kills it.
        if (code)
            std::erase(started_, pid);
        EXPECT_EQ(code, 0) << Out("probe") << Err("probe");
        // A filter that matches no test still exits 0, so the summary line guards against a run
        // that checked nothing.
        EXPECT_EQ(Out("probe").find("[  PASSED  ] 0 tests"), std::string::npos) << "ran nothing";
    }

    // A copy of the program, so that its settings file is ours.
    fs::path InstallProgram() {
        // The program's settings file is then expected in dir_, next to the copy, which is where
        // the tests write and read pelorin.ini.
        const fs::path exe = dir_ / "pelorin";
        fs::copy_file(PELORIN_EXECUTABLE, exe, fs::copy_options::overwrite_existing);
        return exe;
    }
    // Any ".sock" file in the runtime folder counts as the program listening. Compositor sockets
    // such as "wayland-pelorin" have no such extension, so they never count.
    bool ProgramListening() const {
        for (const auto& entry : fs::directory_iterator(Runtime()))
            if (entry.path().extension() == ".sock")
                return true;
        return false;
    }

    fs::path dir_;
    std::vector<pid_t> started_;
};

// ---- X11: Xvfb with openbox, which adds a frame ----

struct ScreenCase {
    std::string name;
    std::string size; // Xvfb's screen
    // Empty means QT_SCALE_FACTOR stays unset.
    std::string scale;
};

// Lets gtest print the case name instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class X11Screens : public Desktop, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // Xvfb chooses a free display number and writes it, followed by a newline, to descriptor 3,
    // which Spawn maps to the pipe's write end.
    Environment StartX11(const std::string& size) {
        int pipe[2];
        EXPECT_EQ(::pipe(pipe), 0);
        Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", size + "x24", "-nolisten", "tcp"}, Base(),
              "xvfb", pipe[1]);
        ::close(pipe[1]);
        std::string number;
        char c = 0;
        // For example, "1\n" gives the number "1" and DISPLAY ":1".
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        Environment env = Base();
        env["DISPLAY"] = ":" + number;
        Spawn({"openbox", "--sm-disable"}, env, "openbox");
        // openbox is ready once it has announced itself on the root window.
        EXPECT_TRUE(WaitFor(
            [&] {
                // Each try starts a fresh xprop, reaps it and drops it from started_; xprop.out is
                // truncated on every try.
                const pid_t xprop =
                    Spawn({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, env, "xprop");
                WaitExit(xprop, 5s);
                std::erase(started_, xprop);
                return Out("xprop").find("window id") != std::string::npos;
            },
            10s))
            << "openbox did not start";
        // Forces Qt's X11 platform even if Wayland variables were to appear.
        env["QT_QPA_PLATFORM"] = "xcb";
        return env;
    }
};

TEST_P(X11Screens, WindowFitsAndEveryPanelControlIsReachable) {
    Environment env = StartX11(GetParam().size);
    if (!GetParam().scale.empty())
        env["QT_SCALE_FACTOR"] = GetParam().scale;
    // Two probe tests chosen by name prefix, joined by ":" as gtest filters allow.
    RunProbe("DesktopWindowTest.FirstWindow*:DesktopWindowTest.AbsurdStored*", env);
}

// The lambda gives each instance its case name as the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Desktop, X11Screens,
                         ::testing::Values(ScreenCase{"Small1024x600", "1024x600", ""},
                                           ScreenCase{"Laptop1366x768", "1366x768", ""},
                                           ScreenCase{"At200Percent1280x1024", "1280x1024", "2"}),
                         [](const auto& param) { return param.param.name; });

// ---- No display at all ----

TEST_F(Desktop, WithoutADisplayTheProgramSaysSoAndExitsOne) {
    const fs::path exe = InstallProgram();
    struct Case {
        const char* name;
        Environment extra;
    };
    const Case cases[] = {
        {"nothing set", {}},
        {"compositor gone", {{"WAYLAND_DISPLAY", "wayland-gone"}}},
        {"X server gone", {{"DISPLAY", ":97"}}},
        {"X11 asked, Wayland named but gone",
         {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}},
    };
    // Every case reuses the "nodisplay" files, which each Spawn truncates.
    for (const Case& c : cases) {
        Environment env = Base();
        // insert does not replace existing keys, but Base already removed these, so the case's
        // values always apply.
        env.insert(c.extra.begin(), c.extra.end());
        const pid_t pid = Spawn({exe.string()}, env, "nodisplay");
        EXPECT_EQ(WaitExit(pid, 20s), 1) << c.name;
        std::erase(started_, pid);
        const std::string err = Err("nodisplay");
        // Exactly one newline: the explanation is a single line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
        for (const char* variable : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
            EXPECT_NE(err.find(variable), std::string::npos) << c.name << ": " << err;
        // A start that fails must not write a settings file.
        EXPECT_FALSE(fs::exists(dir_ / "pelorin.ini")) << c.name;
    }
}

// A server that takes the connection and hangs up at once passes the check
// before Qt starts; Qt then fails on its own, and the line still comes.
TEST_F(Desktop, WhenQtCannotUseTheDisplayTheProgramStillSaysSoAndExitsOne) {
    const fs::path exe = InstallProgram();
    // A display number from 60000 to 64999 taken from the pid, e.g. pid 12345 gives :62345, so
    // parallel runs are unlikely to collide.
    const std::string display = std::to_string(60000 + ::getpid() % 5000);
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path[0] stays zero from the value-initialisation, making the name abstract; the address
    // length counts that byte plus the name, with no terminator.
    const std::string name = "/tmp/.X11-unix/X" + display; // abstract: no file
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address),
                     static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
              0);
    ASSERT_EQ(::listen(server, 8), 0);
    // Accepts each connection and closes it at once; the loop ends when accept fails after the
    // socket is shut down below.
    std::thread hangUp([server] {
        for (int peer; (peer = ::accept(server, nullptr, nullptr)) >= 0;)
            ::close(peer);
    });
    Environment env = Base();
    env["DISPLAY"] = ":" + display;
    const pid_t pid = Spawn({exe.string()}, env, "refused");
    const std::optional<int> code = WaitExit(pid, 20s);
    std::erase(started_, pid);
    ::shutdown(server, SHUT_RDWR);
    ::close(server);
    hangUp.join();
    EXPECT_EQ(code, 1);
    std::string err = Err("refused");
    ASSERT_FALSE(err.empty());
    // Drops the trailing newline so the last line can be cut out after the final remaining "\n".
    err.pop_back();
    const std::string last =
        err.substr(err.rfind('\n') == std::string::npos ? 0 : err.rfind('\n') + 1);
    // rfind at position 0 is a prefix test: the last line must start with this text.
    EXPECT_EQ(last.rfind("pelorin: no display can be opened", 0), 0u) << err;
    EXPECT_NE(last.find("DISPLAY=:" + display), std::string::npos) << err;
}

// ---- Wayland ----

class Wayland : public Desktop {
protected:
    // Headless Weston creates its socket in the runtime folder; the file's appearance is taken as
    // ready.
    Environment StartWeston() {
        Spawn({"weston", "--backend=headless-backend.so", "--socket=wayland-pelorin",
               "--width=1280", "--height=1024", "--use-pixman", "--no-config", "--idle-time=0"},
              Base(), "weston");
        EXPECT_TRUE(WaitFor([&] { return fs::exists(Runtime() / "wayland-pelorin"); }, 10s))
            << Err("weston");
        return WaylandClient();
    }
    // mutter gets a private session bus from a config that listens in dir_/bus. With
    // --print-address=1, dbus-daemon writes its address as the first line of dbus.out.
    Environment StartMutter() {
        const fs::path bus = dir_ / "bus";
        fs::create_directories(bus);
        std::ofstream(dir_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:dir="
            << bus.string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        Spawn({"dbus-daemon", "--config-file=" + (dir_ / "bus.conf").string(), "--nofork",
               "--print-address=1"},
              Base(), "dbus");
        EXPECT_TRUE(WaitFor([&] { return Out("dbus").find('\n') != std::string::npos; }, 10s));
        // Kept so that WaylandClient gives later clients the same bus.
        busAddress_ = Out("dbus").substr(0, Out("dbus").find('\n'));
        Environment env = Base();
        env["DBUS_SESSION_BUS_ADDRESS"] = busAddress_;
        Spawn({"mutter", "--headless", "--wayland", "--no-x11", "--wayland-display=wayland-pelorin",
               "--virtual-monitor", "1280x1024"},
              env, "mutter");
        EXPECT_TRUE(WaitFor([&] { return fs::exists(Runtime() / "wayland-pelorin"); }, 10s))
            << Err("mutter");
        return WaylandClient();
    }
    // Under Weston busAddress_ is empty, so clients get no session bus.
    Environment WaylandClient() const {
        Environment env = Base();
        env["QT_QPA_PLATFORM"] = "wayland";
        env["WAYLAND_DISPLAY"] = "wayland-pelorin";
        if (!busAddress_.empty())
            env["DBUS_SESSION_BUS_ADDRESS"] = busAddress_;
        return env;
    }
    std::string busAddress_;
};

TEST_F(Wayland, WestonOpensTheWindowAndKeepsTheStoredPosition) {
    RunProbe("DesktopWindowTest.Wayland*", StartWeston());
}

// As a Wayland session starts it: WAYLAND_DISPLAY set, no X display and no
// platform named.
TEST_F(Wayland, ResetWindowGivesTheDesignSizeAndKeepsTopAndLeft) {
    // Dropping the platform leaves the choice to the program, as in a Wayland session.
    Environment env = StartWeston();
    env.erase("QT_QPA_PLATFORM");
    const fs::path exe = InstallProgram();
    std::ofstream(dir_ / "pelorin.ini", std::ios::binary)
        << "[Window]\r\nTop=0123\r\nLeft=45\r\nHeight=400\r\nWidth=500\r\n";
    const pid_t pid =
        Spawn({exe.string(), "--reset-window", "--service", "http://127.0.0.1:1"}, env, "pelorin");
    // The program's socket in the runtime folder shows it is up; the sleep then covers showing and
    // the frame check.
    ASSERT_TRUE(WaitFor([&] { return ProgramListening(); }, 30s)) << Err("pelorin");
    std::this_thread::sleep_for(2s); // shown, and the frame checked
    // SIGTERM must lead to a clean exit with code 0, after which the settings file has been
    // written.
    ASSERT_EQ(Stop(pid), 0) << Err("pelorin");
    const IniDocument ini = IniDocument::Parse(ReadFile(dir_ / "pelorin.ini"));
    // Read as strings, so the leading zero of "0123" proves Top and Left were left untouched.
    EXPECT_EQ(ini.ReadString("Window", "Top", ""), "0123");
    EXPECT_EQ(ini.ReadString("Window", "Left", ""), "45");
    EXPECT_EQ(ini.ReadInteger("Window", "Width", -1), 833);
    EXPECT_EQ(ini.ReadInteger("Window", "Height", -1), 939);
}

// Pelorin, covered by a window that has the focus, gets it back when it is
// started again; the second start exits 1 and says why. A token that the
// compositor refuses (here: one it never gave) must not leave it behind.
struct SecondStartCase {
    std::string name;
    // Empty means XDG_ACTIVATION_TOKEN is not set for the second start.
    std::string token;
};

void PrintTo(const SecondStartCase& c, std::ostream* out) {
    *out << c.name;
}

class SecondStart : public Wayland, public ::testing::WithParamInterface<SecondStartCase> {};

// Sequence: the first instance becomes active, a cover window takes the focus, a second start
// exits 1, and the focus must then be back on the first instance.
TEST_P(SecondStart, OnMutterBringsTheWindowBack) {
    const Environment env = StartMutter();
    const fs::path exe = InstallProgram();
    Spawn({PELORIN_DESKTOP_PROBE, "--first-instance", exe.string()}, env, "first");
    // Output without its trailing newline, cut after the last remaining "\n"; the whole text when
    // there is only one line.
    const auto lastLine = [&](const std::string& name) {
        std::string out = Out(name);
        if (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out.substr(out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
    };
    ASSERT_TRUE(WaitFor([&] { return lastLine("first") == "pelorin active"; }, 30s))
        << Out("first") << Err("first");
    Spawn({PELORIN_DESKTOP_PROBE, "--cover"}, env, "cover");
    ASSERT_TRUE(WaitFor([&] { return lastLine("cover") == "cover active"; }, 20s))
        << Out("cover") << Err("cover");
    ASSERT_TRUE(WaitFor([&] { return lastLine("first") == "pelorin inactive"; }, 5s))
        << Out("first");

    Environment secondEnv = env;
    if (!GetParam().token.empty())
        secondEnv["XDG_ACTIVATION_TOKEN"] = GetParam().token;
    const pid_t second = Spawn({exe.string()}, secondEnv, "second");
    // The second start exits 1 within 10 s and is reaped here, so it leaves started_.
    EXPECT_EQ(WaitExit(second, 10s), 1);
    std::erase(started_, second);
    EXPECT_EQ(Err("second"),
              "pelorin: Pelorin is already running and was asked to come forward.\n");
    // Both reports are needed: the first instance must be active again and the cover must have
    // lost the focus.
    EXPECT_TRUE(WaitFor([&] { return lastLine("first") == "pelorin active"; }, 5s)) << Out("first");
    EXPECT_TRUE(WaitFor([&] { return lastLine("cover") == "cover inactive"; }, 5s)) << Out("cover");
}

// Two runs of the same test: no activation token, and a token the compositor never issued.
INSTANTIATE_TEST_SUITE_P(Wayland, SecondStart,
                         ::testing::Values(SecondStartCase{"WithoutAToken", ""},
                                           SecondStartCase{"WithARefusedToken", "never-given"}),
                         [](const auto& param) { return param.param.name; });

} // namespace
