// Starts the real pelorin executable, copied into a folder of the test, and
// ends it as a session manager would (a signal saves and closes).
#include "settings/ini_document.h"
#include "text/cp932_codec.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pelorin::settings::IniDocument;
using pelorin::text::Utf8ToCp932;

namespace {

// A missing file reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramStartTest : public ::testing::Test {
protected:
    struct Running {
        pid_t pid = -1;
        fs::path output;
    };

    // One folder per pid and test; "rt" is made owner-only before any start uses it as
    // XDG_RUNTIME_DIR and XDG_CONFIG_HOME.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("pelorin_start_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "rt");
        fs::permissions(dir_ / "rt", fs::perms::owner_all);
        // A copy of the executable is placed in the folder; Ini names the settings file after that
        // copy's name, beside it.
        Install("pelorin");
    }
    void TearDown() override {
        // kill with signal 0 only asks whether the process still exists; any start a test left
        // running is killed and reaped.
        for (pid_t pid : started_)
            if (::kill(pid, 0) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        fs::remove_all(dir_);
    }

    fs::path Install(const std::string& name) {
        const fs::path exe = dir_ / name;
        fs::copy_file(PELORIN_EXECUTABLE, exe, fs::copy_options::overwrite_existing);
        return exe;
    }
    fs::path Ini(const std::string& name = "pelorin") const { return dir_ / (name + ".ini"); }

    Running Start(const std::string& name = "pelorin",
                  const std::vector<std::pair<std::string, std::string>>& environment = {}) {
        Running run;
        // started_.size() numbers the output files, so each start writes its own.
        run.output = dir_ / (name + "-" + std::to_string(started_.size()) + ".out");
        const std::string exe = (dir_ / name).string();
        const std::string out = run.output.string();
        const std::string runtime = (dir_ / "rt").string();
        run.pid = ::fork();
        // In the child, stdout and stderr both go to the output file, and the Qt platform runs
        // offscreen with a screen set up for the test.
        if (run.pid == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::setenv("QT_QPA_PLATFORM", "offscreen:configfile=" PELORIN_OFFSCREEN_SCREEN, 1);
            ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", runtime.c_str(), 1);
            // Extra variables are set after the defaults, so a test can add to them or override
            // them.
            for (const auto& [variable, value] : environment)
                ::setenv(variable.c_str(), value.c_str(), 1);
            ::execl(exe.c_str(), exe.c_str(), "--service", "http://127.0.0.1:1", "/textout",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Kept so TearDown can end a start that an early failed ASSERT left behind.
        started_.push_back(run.pid);
        return run;
    }

    // The running instance listens once its window exists and its settings
    // are loaded: wait for as many listening sockets as instances.
    bool WaitUntilListening(std::size_t instances) const {
        // Polls every 50 ms for up to 30 s, counting the ".sock" entries in rt; more sockets than
        // asked for still count as ready.
        for (auto until = std::chrono::steady_clock::now() + 30s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms)) {
            std::size_t sockets = 0;
            for (const auto& entry : fs::directory_iterator(dir_ / "rt"))
                sockets += entry.path().extension() == ".sock";
            if (sockets >= instances)
                return true;
        }
        return false;
    }

    // The exit code, or nothing when it is still running after `limit`.
    static std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds limit) {
        for (auto until = std::chrono::steady_clock::now() + limit;;
             std::this_thread::sleep_for(20ms)) {
            int status = 0;
            // A death by signal maps to 128 plus its number, as shells do; for example, SIGKILL
            // gives 137.
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (std::chrono::steady_clock::now() > until)
                return std::nullopt;
        }
    }

    // SIGTERM, as a session manager sends it; the wait allows 30 s for saving and closing.
    static std::optional<int> Close(const Running& run) {
        ::kill(run.pid, SIGTERM);
        return WaitExit(run.pid, 30s);
    }

    fs::path dir_;
    std::vector<pid_t> started_;
};

TEST_F(ProgramStartTest, SecondStartEndsAtOnceAndLeavesTheSettingsAlone) {
    // CRLF line ends and a comment line; the second start must leave these bytes exactly as they
    // are.
    const std::string original = "[Main]\r\nCall=JA1ABC\r\n; by hand\r\n";
    std::ofstream(Ini(), std::ios::binary) << original;
    const Running first = Start();
    ASSERT_TRUE(WaitUntilListening(1));
    // Written again after the first instance is up, so the comparison below sees only what the
    // second start does.
    std::ofstream(Ini(), std::ios::binary) << original; // whatever the first one did

    const Running second = Start();
    EXPECT_EQ(WaitExit(second.pid, 10s), 1);
    EXPECT_EQ(ReadFile(Ini()), original);
    // No "WebEngine" in its output means the second start never brought up the window's browser.
    EXPECT_EQ(ReadFile(second.output).find("WebEngine"), std::string::npos)
        << "the second start must not bring up the window or its browser";

    EXPECT_EQ(Close(first), 0);
}

TEST_F(ProgramStartTest, CopyUnderAnotherNameRunsBeside) {
    Install("pelorin-copy");
    const Running first = Start();
    ASSERT_TRUE(WaitUntilListening(1));
    const Running copy = Start("pelorin-copy");
    ASSERT_TRUE(WaitUntilListening(2));
    // Still running after 500 ms: the instance under the first name does not turn the copy away.
    EXPECT_EQ(WaitExit(copy.pid, 500ms), std::nullopt) << "the copy keeps running";
    EXPECT_EQ(Close(copy), 0);
    EXPECT_EQ(Close(first), 0);
    // The copy saves its own settings file, named after it.
    EXPECT_TRUE(fs::exists(Ini("pelorin-copy")));
}

TEST_F(ProgramStartTest, FirstStartThenCloseWritesEveryKeyOwnerOnly) {
    const Running run = Start();
    ASSERT_TRUE(WaitUntilListening(1));
    ASSERT_EQ(Close(run), 0);

    // The file starts absent here, so every listed key must come from the program's own defaults.
    const IniDocument ini = IniDocument::Parse(ReadFile(Ini()));
    const std::pair<const char*, const char*> keys[] = {{"Window", "Top"},
                                                        {"Window", "Left"},
                                                        {"Window", "Height"},
                                                        {"Window", "Width"},
                                                        {"Log", "Call"},
                                                        {"Log", "Freq"},
                                                        {"Log", "Qth"},
                                                        {"Log", "Comments"},
                                                        {"Main", "Call"},
                                                        {"Main", "Freq"},
                                                        {"Main", "Style"},
                                                        {"Main", "Mode"},
                                                        {"Main", "Qth"},
                                                        {"Main", "Comments"},
                                                        {"Main", "Pass"},
                                                        {"Main", "RmksSel"},
                                                        {"ListWidth", "No"},
                                                        {"ListWidth", "Call"},
                                                        {"ListWidth", "Remarks2"},
                                                        {"Hamlog", "Old_Version"}};
    for (const auto& [section, key] : keys)
        EXPECT_NE(ini.ReadString(section, key, "<missing>"), "<missing>") << section << " " << key;
    EXPECT_EQ(ini.ReadInteger("Window", "Left", -1), 25);
    EXPECT_EQ(ini.ReadInteger("Window", "Width", -1), 833);
    // This section and key are looked up in CP932, the encoding in which the file stores them.
    EXPECT_EQ(ini.ReadInteger(Utf8ToCp932("リンク"), Utf8ToCp932("新ウィンドウ許可"), -1), 0);
    struct stat st {};
    ASSERT_EQ(::stat(Ini().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProgramStartTest, ValuesListsRmksAndWidthsSurviveARestart) {
    const std::string link = Utf8ToCp932("リンク");
    const std::string newWindow = Utf8ToCp932("新ウィンドウ許可");
    const std::string qth = Utf8ToCp932("東京都");
    // Inside a value, "\\r\\n" is a literal backslash sequence, while the real CRLF ends the line.
    std::ofstream(Ini(), std::ios::binary)
        << "[Log]\r\nCall=JA2BBB\\r\\nJA1AAA\\r\\n\r\nQth=" + qth + "\\r\\n\r\n"
        << "[Main]\r\nCall=JA1ABC/1\r\nFreq=7020.5\r\nStyle=5\r\nMode=2\r\nQth=" + qth +
               "\r\nComments=CQ DX\r\nPass=pw\r\nRmksSel=1\r\n"
        << "[ListWidth]\r\nCall=120\r\nRemarks1=77\r\n"
        << "[Hamlog]\r\nOld_Version=5.30\r\n[" + link + "]\r\n" + newWindow + "=1\r\n";
    // Two full runs, so a value lost or changed by one load and save shows up after the second.
    for (int run = 0; run < 2; ++run) {
        const Running program = Start();
        ASSERT_TRUE(WaitUntilListening(1));
        ASSERT_EQ(Close(program), 0);
    }
    const IniDocument ini = IniDocument::Parse(ReadFile(Ini()));
    EXPECT_EQ(ini.ReadString("Log", "Call", ""), "JA2BBB\\r\\nJA1AAA\\r\\n"); // untouched: as read
    EXPECT_EQ(ini.ReadString("Log", "Qth", ""), qth + "\\r\\n");
    EXPECT_EQ(ini.ReadString("Main", "Call", ""), "JA1ABC/1");
    EXPECT_EQ(ini.ReadString("Main", "Freq", ""), "7020.5");
    EXPECT_EQ(ini.ReadInteger("Main", "Style", -9), 5);
    EXPECT_EQ(ini.ReadInteger("Main", "Mode", -9), 2);
    EXPECT_EQ(ini.ReadString("Main", "Qth", ""), qth);
    EXPECT_EQ(ini.ReadString("Main", "Comments", ""), "CQ DX");
    EXPECT_EQ(ini.ReadString("Main", "Pass", ""), "pw");
    EXPECT_EQ(ini.ReadInteger("Main", "RmksSel", -9), 1);
    EXPECT_EQ(ini.ReadInteger("ListWidth", "Call", -9), 120);
    EXPECT_EQ(ini.ReadInteger("ListWidth", "Remarks1", -9), 77);
    // "No" was absent from the input, so the saved 56 is the program's default, while Call and
    // Remarks1 keep the values read.
    EXPECT_EQ(ini.ReadInteger("ListWidth", "No", -9), 56);
    EXPECT_EQ(ini.ReadString("Hamlog", "Old_Version", ""), "5.30");
    EXPECT_EQ(ini.ReadInteger(link, newWindow, -9), 1);
}

// A logout, a shutdown or Ctrl+C in a terminal: the settings are saved once,
// and the program ends even when they cannot be written.
TEST_F(ProgramStartTest, EverySignalSavesOnceAndEndsEvenWhenTheSaveFails) {
    const std::pair<const char*, int> signals[] = {
        {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    for (const auto& [name, signal] : signals) {
        SCOPED_TRACE(name);
        // Each signal starts from the same small settings file.
        fs::remove_all(Ini());
        std::ofstream(Ini(), std::ios::binary) << "[Main]\r\nCall=JA1ABC\r\n";
        const Running saved = Start();
        ASSERT_TRUE(WaitUntilListening(1));
        ::kill(saved.pid, signal);
        EXPECT_EQ(WaitExit(saved.pid, 30s), 0);
        EXPECT_NE(ReadFile(Ini()).find("[Window]"), std::string::npos) << "saved";

        const Running unsaved = Start();
        ASSERT_TRUE(WaitUntilListening(1));
        // Root ignores permissions: a folder where the settings file belongs.
        fs::remove(Ini());
        fs::create_directory(Ini());
        ::kill(unsaved.pid, signal);
        // Exit code 3 is expected when the save at the signal fails.
        EXPECT_EQ(WaitExit(unsaved.pid, 30s), 3) << ReadFile(unsaved.output);
        const std::string output = ReadFile(unsaved.output);
        const std::string message = Ini().string() + " に書き込めません";
        const auto first = output.find(message);
        EXPECT_NE(first, std::string::npos) << output;
        // A second search starting after the first hit must find nothing: the failure is reported
        // once.
        EXPECT_EQ(output.find(message, first + 1), std::string::npos) << "saved more than once";
        // Emptying rt removes sockets left by ended instances, which WaitUntilListening would
        // otherwise count in the next round.
        fs::remove_all(dir_ / "rt");
        fs::create_directories(dir_ / "rt");
    }
}

// Without a Japanese font every label is an empty box: the program says
// which package to install, once, and starts all the same.
TEST_F(ProgramStartTest, MissingJapaneseFontIsNamedOnceAtStart) {
    const fs::path latin = "/usr/share/fonts/truetype/dejavu";
    if (!fs::is_directory(latin))
        GTEST_SKIP() << latin << " is missing: no Latin-only font folder to offer";
    const fs::path config = dir_ / "latin-only-fonts.conf";
    // The fontconfig file lists only the Latin font folder, with its cache inside the test folder.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" << latin.string()
                          << "</dir>\n<cachedir>" << (dir_ / "fc-cache").string()
                          << "</cachedir>\n</fontconfig>\n";
    const std::string advice = "install the package fonts-noto-cjk";

    const Running latinOnly = Start("pelorin", {{"FONTCONFIG_FILE", config.string()}});
    ASSERT_TRUE(WaitUntilListening(1));
    EXPECT_EQ(Close(latinOnly), 0);
    const std::string output = ReadFile(latinOnly.output);
    const auto first = output.find(advice);
    ASSERT_NE(first, std::string::npos) << output;
    // The advice appears exactly once.
    EXPECT_EQ(output.find(advice, first + 1), std::string::npos);

    const Running usual = Start();
    ASSERT_TRUE(WaitUntilListening(1));
    EXPECT_EQ(Close(usual), 0);
    // With the usual fonts, no advice is printed.
    EXPECT_EQ(ReadFile(usual.output).find(advice), std::string::npos)
        << "this machine has a Japanese font (fonts-noto-cjk is installed for the tests)";
}

} // namespace
