// The record of posts survives the program's sudden end: the real program
// under Xvfb, real key events from xdotool, the stand-in service, and
// SIGKILL right after the service has the post.
#include "spot/post_record.h"
#include "spot/post_record_file.h"
#include "text/cp932_codec.h"
#include "web_test_support.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace pelorin {
namespace {

// In a forked child: becomes `argv`, or ends with 127.
[[noreturn]] void Exec(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// A child process that the test ends by its id, whatever happens.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Kill(); }

    // Runs `argv` with `env` added; its output goes to `log`.
    bool Start(const std::vector<std::string>& argv,
               const std::vector<std::pair<std::string, std::string>>& env, const fs::path& log,
               int keepFd = -1) {
        pid_ = ::fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            if (keepFd >= 0)
                ::dup2(keepFd, 3);
            for (const auto& [name, value] : env)
                ::setenv(name.c_str(), value.c_str(), 1);
            Exec(argv);
        }
        return true;
    }
    pid_t Pid() const { return pid_; }
    void Kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

// Runs a command to its end; its standard output, or nothing on failure.
std::optional<std::string> RunCommand(const std::vector<std::string>& argv,
                                      const std::string& display) {
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::setenv("DISPLAY", display.c_str(), 1);
        Exec(argv);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

class RecordAfterKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pelorin_kill_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "rt");
        fs::permissions(dir_ / "rt", fs::perms::owner_all);
        fs::copy_file(PELORIN_EXECUTABLE, dir_ / "pelorin");
    }
    void TearDown() override {
        program_.Kill();
        xvfb_.Kill();
        fs::remove_all(dir_);
    }

    // Xvfb on a display number it picks itself.
    bool StartXvfb() {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const bool started = xvfb_.Start(
            {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {},
            dir_ / "xvfb.log", fds[1]);
        ::close(fds[1]);
        std::string number;
        char c;
        while (started && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        display_ = ":" + number;
        return started && !number.empty();
    }

    bool Keys(const std::vector<std::string>& keys) {
        std::vector<std::string> argv{"xdotool", "key", "--delay", "60"};
        argv.insert(argv.end(), keys.begin(), keys.end());
        return RunCommand(argv, display_).has_value();
    }

    fs::path dir_;
    std::string display_;
    Child xvfb_;
    Child program_;
};

TEST_F(RecordAfterKillTest, LineOfAPostIsInTheFileAfterSigkill) {
    testing::Standin standin;
    ASSERT_FALSE(standin.Base().isEmpty());
    ASSERT_TRUE(StartXvfb());
    // The spot as the settings file keeps it; the keys only confirm it.
    std::ofstream(dir_ / "pelorin.ini", std::ios::binary)
        << "[Main]\r\nCall=JA1ABC\r\nFreq=7012.5\r\nStyle=5\r\nMode=2\r\nQth="
        << text::Utf8ToCp932("東京都港区") << "\r\nComments=TNX\r\nPass=secret\r\n";
    const std::string runtime = (dir_ / "rt").string();
    ASSERT_TRUE(
        program_.Start({(dir_ / "pelorin").string(), "--service", standin.Base().toStdString()},
                       {{"DISPLAY", display_},
                        {"QT_QPA_PLATFORM", "xcb"},
                        {"QTWEBENGINE_DISABLE_SANDBOX", "1"},
                        {"XDG_RUNTIME_DIR", runtime},
                        {"XDG_CONFIG_HOME", runtime}},
                       dir_ / "pelorin.log"));

    const std::optional<std::string> window = RunCommand(
        {"timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--name", "Pelorin v"},
        display_);
    ASSERT_TRUE(window) << "no window";
    const std::string id = window->substr(0, window->find('\n'));
    // Into the callsign field, then Enter through the seven fields to the
    // cluster button, which opens the pre-filled page.
    ASSERT_TRUE(RunCommand({"xdotool", "windowfocus", "--sync", id}, display_));
    ASSERT_TRUE(
        RunCommand({"xdotool", "mousemove", "--window", id, "170", "14", "click", "1"}, display_));
    ASSERT_TRUE(Keys(
        {"End", "Return", "Return", "Return", "Return", "Return", "Return", "Return", "space"}));

    // Ctrl+Enter until the service has the post; a press before the page
    // is ready sends nothing.
    int received = 0;
    for (auto until = std::chrono::steady_clock::now() + 60s;
         received == 0 && std::chrono::steady_clock::now() < until;) {
        ASSERT_TRUE(Keys({"ctrl+Return"}));
        for (int i = 0; i < 10 && received == 0; ++i) {
            QThread::msleep(100);
            received =
                static_cast<int>(QJsonDocument::fromJson(standin.Submissions()).array().size());
        }
    }
    ASSERT_EQ(received, 1);
    program_.Kill();

    const spot::RecordText record = spot::PostRecordFile(dir_ / spot::kRecordFileName).Read();
    ASSERT_EQ(record.posts.size(), 1u);
    EXPECT_EQ(record.damagedLines, 0u);
    EXPECT_EQ(record.posts[0].callsign, "JA1ABC");
    EXPECT_EQ(record.posts[0].frequencyKhz, "7012.5");
    EXPECT_EQ(record.posts[0].qth, "東京都港区");
}

} // namespace
} // namespace pelorin

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
