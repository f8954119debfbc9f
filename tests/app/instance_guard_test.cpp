/*
 * Tests TakeInstanceGuard and ChoosePrivateFolder across processes: a guard taken in one process
 * is probed from forked children that report their outcome through their exit code, which Wait
 * turns back into a number. InstanceGuardTest points XDG_RUNTIME_DIR at a fresh folder for each
 * test, so guards of different tests never meet. PrivateFolderTest checks which folder is chosen
 * for the guard when the shared candidate is unfit, and the exact warning that comes with the
 * choice.
 */
#include "app/instance_guard.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using pelorin::app::GuardOutcome;
using pelorin::app::TakeInstanceGuard;

namespace {

class InstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid and the test name in the folder keep parallel runs and separate tests from
        // sharing guards.
        runtime_ = std::filesystem::temp_directory_path() /
                   ("pelorin_guard_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(runtime_);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(runtime_); }

    // Runs `child` in a forked process and returns its exit code.
    static pid_t Fork(const std::function<int()>& child) {
        const pid_t pid = ::fork();
        // _exit ends the child without the static destructors and atexit handlers it inherited
        // from the test process.
        if (pid == 0)
            ::_exit(child());
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // -1 stands for a child ended by a signal, apart from every exit code the callbacks
        // return.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path runtime_;
};

} // namespace

TEST_F(InstanceGuardTest, SecondTakerIsTurnedAwayOtherNamesAreNot) {
    // The parent holds this guard for the rest of the test. The child must be turned away from the
    // same name yet still take a different one; exit codes 1 and 2 tell which check failed.
    ASSERT_EQ(TakeInstanceGuard("tolvarbrinsePelorin/a/pelorin"), GuardOutcome::Taken);
    const pid_t other = Fork([] {
        if (TakeInstanceGuard("tolvarbrinsePelorin/a/pelorin") != GuardOutcome::HeldByAnother)
            return 1;
        return TakeInstanceGuard("tolvarbrinsePelorin/b/pelorin") == GuardOutcome::Taken ? 0 : 2;
    });
    EXPECT_EQ(Wait(other), 0);
}

TEST_F(InstanceGuardTest, GuardDiesWithItsHolder) {
    const std::string name = "tolvarbrinsePelorin/crash/pelorin";
    // The pipe holds the parent back until the holder has tried the guard; otherwise the probe
    // could run first and take the guard itself.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = Fork([&] {
        const bool taken = TakeInstanceGuard(name) == GuardOutcome::Taken;
        [[maybe_unused]] auto n = ::write(ready[1], "x", 1);
        ::pause(); // killed below, without any clean-up of its own
        return taken ? 0 : 1;
    });
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // While the holder lives, a third process must see the guard as held.
    EXPECT_EQ(
        Wait(Fork([&] { return TakeInstanceGuard(name) == GuardOutcome::HeldByAnother ? 0 : 1; })),
        0);
    ::kill(holder, SIGKILL);
    // After SIGKILL and reaping, a new process must get the guard, so the guard cannot depend on
    // any clean-up by its holder.
    Wait(holder);
    EXPECT_EQ(Wait(Fork([&] { return TakeInstanceGuard(name) == GuardOutcome::Taken ? 0 : 1; })),
              0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(InstanceGuardTest, OfManyStartsAtOnceExactlyOneRuns) {
    // All children wait at the same pipe and take the guard the moment it opens.
    const std::string name = "tolvarbrinsePelorin/race/pelorin";
    // Several rounds make it less likely that a lucky ordering hides a race.
    for (int round = 0; round < 5; ++round) {
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> starts;
        for (int i = 0; i < 8; ++i)
            starts.push_back(Fork([&] {
                ::close(gate[1]);
                char byte;
                [[maybe_unused]] auto n = ::read(gate[0], &byte, 1); // returns at EOF
                const GuardOutcome outcome = TakeInstanceGuard(name);
                ::usleep(200 * 1000); // hold it while the others try
                // 10, 11 and 12 stay apart from -1 and from the 0 and 1 used elsewhere.
                return outcome == GuardOutcome::Taken           ? 10
                       : outcome == GuardOutcome::HeldByAnother ? 11
                                                                : 12;
            }));
        ::close(gate[0]);
        ::close(gate[1]);
        // Of eight children exactly one may win and seven must be turned away; an outcome of 12
        // counts toward neither.
        int taken = 0, turnedAway = 0;
        for (pid_t pid : starts) {
            const int code = Wait(pid);
            taken += code == 10;
            turnedAway += code == 11;
        }
        EXPECT_EQ(taken, 1) << "round " << round;
        EXPECT_EQ(turnedAway, 7) << "round " << round;
    }
}

namespace {

namespace fs = std::filesystem;
using pelorin::app::ChoosePrivateFolder;

// Without XDG_RUNTIME_DIR the guard's folder has a name anyone can guess in
// a folder anyone can write: it is taken only when it is ours alone.
class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named by pid only and cleared first, in case an earlier run left it
        // behind.
        base_ = fs::temp_directory_path() / ("pelorin_private_" + std::to_string(::getpid()));
        fs::remove_all(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // lstat reports a link's own mode, not its target's. A missing path gives 0, and the mask
    // keeps the setuid, setgid and sticky bits along with the permissions.
    static unsigned Mode(const fs::path& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    static void Folder(const fs::path& path, unsigned mode) {
        fs::create_directories(path);
        ::chmod(path.c_str(), mode);
    }

    fs::path base_;
};

} // namespace

TEST_F(PrivateFolderTest, SharedFolderIsTakenOnlyWhenItIsThisUsersAlone) {
    // make builds whatever sits at the shared path; unfitBecause is the reason expected inside the
    // warning.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* unfitBecause; // nullptr: taken
    };
    const Case cases[] = {
        {"absent, so made", [](const fs::path&) {}, nullptr},
        {"own private folder", [](const fs::path& p) { Folder(p, 0700); }, nullptr},
        {"own folder others may read", [](const fs::path& p) { Folder(p, 0755); }, nullptr},
        {"link to a private folder",
         [](const fs::path& p) {
             Folder(p.parent_path() / "elsewhere", 0700);
             fs::create_directory_symlink(p.parent_path() / "elsewhere", p);
         },
         "is a link"},
        {"a file", [](const fs::path& p) { std::ofstream(p) << "x"; }, "is not a folder"},
        {"writable by everyone", [](const fs::path& p) { Folder(p, 01777); },
         "can be written by other users"},
        {"writable by its group", [](const fs::path& p) { Folder(p, 0770); },
         "can be written by other users"},
        {"made first by another user",
         [](const fs::path& p) {
             Folder(p, 0700);
             // Only root can give a folder away; others meet the first cases.
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown(p.c_str(), 65534, 65534), 0);
             }
         },
         ::geteuid() == 0 ? "belongs to another user (uid 65534)" : nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(base_);
        fs::create_directories(base_);
        // shared is the candidate that others could guess; fallback is the per-user folder to use
        // instead.
        const fs::path shared = base_ / "pelorin-1000";
        const fs::path fallback = base_ / "home/.cache/pelorin/instance";
        c.make(shared);

        const auto choice = ChoosePrivateFolder(shared.string(), fallback.string());
        if (c.unfitBecause == nullptr) {
            EXPECT_EQ(choice.folder, shared.string());
            EXPECT_EQ(choice.warning, "");
            continue;
        }
        EXPECT_EQ(choice.folder, fallback.string());
        // Expected warning shape: "<shared> <reason>; using <fallback> instead".
        EXPECT_EQ(choice.warning, shared.string() + " " + c.unfitBecause + "; using " +
                                      fallback.string() + " instead");
        // symlink_status makes sure the fallback that was made is a real folder and not a link.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(fallback)));
        EXPECT_EQ(Mode(fallback), 0700u);
        EXPECT_EQ(Mode(fallback.parent_path()), 0700u) << "the folders it made are private";
    }
    // A folder that was made is private.
    fs::remove_all(base_);
    fs::create_directories(base_);
    // With an empty fallback, an absent shared folder is made and chosen, and the mode check below
    // demands 0700.
    ASSERT_EQ(ChoosePrivateFolder((base_ / "new").string(), "").folder, (base_ / "new").string());
    EXPECT_EQ(Mode(base_ / "new"), 0700u);
}

// Here the fallback is itself a link to a folder anyone may write. The result is no folder at all
// and a warning that the program runs without the guard.
TEST_F(PrivateFolderTest, NoGuardRatherThanAnUnfitFallback) {
    fs::create_directories(base_ / "home/.cache/pelorin");
    Folder(base_ / "shared", 0777);
    fs::create_directory_symlink(base_ / "shared", base_ / "home/.cache/pelorin/instance");
    const auto choice = ChoosePrivateFolder((base_ / "shared").string(),
                                            (base_ / "home/.cache/pelorin/instance").string());
    EXPECT_EQ(choice.folder, "");
    EXPECT_NE(choice.warning.find("running without the single-instance guard"), std::string::npos)
        << choice.warning;
}

// Uses the real /tmp/pelorin-<uid> path because the child takes its default from /tmp. A link
// there to the test's home makes it unfit; the test skips rather than touch an existing path.
TEST_F(PrivateFolderTest, GuardAndRaiseChannelMoveToTheFallbackAndSaySoOnce) {
    // In a child: the folder is chosen once per process, from /tmp.
    const fs::path home = base_ / "home";
    const std::string shared = "/tmp/pelorin-" + std::to_string(::getuid());
    struct stat st {};
    if (::lstat(shared.c_str(), &st) == 0)
        GTEST_SKIP() << shared << " exists already; not touching a real user's folder";
    fs::create_directories(home);
    ASSERT_EQ(::symlink(home.c_str(), shared.c_str()), 0);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    // The child sends stderr into the pipe and clears XDG_RUNTIME_DIR and XDG_CACHE_HOME, so the
    // fallback lands under the test's HOME.
    if (child == 0) {
        ::dup2(out[1], 2);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("XDG_CACHE_HOME");
        ::setenv("HOME", home.c_str(), 1);
        const bool taken =
            TakeInstanceGuard("tolvarbrinsePelorin/tmp/pelorin") == GuardOutcome::Taken;
        // The raise channel has to sit in the same fallback folder as the guard.
        const bool channel = pelorin::app::RaiseChannelName("x").rfind(
                                 home.string() + "/.cache/pelorin/instance/", 0) == 0;
        ::_exit(taken && channel ? 0 : 1);
    }
    ::close(out[1]);
    std::string said;
    char buffer[512];
    // The parent closed its write end, so the reads reach end of file once the child has exited.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::unlink(shared.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The whole output must be the warning exactly once, even though both the guard and the
    // channel needed the folder.
    EXPECT_EQ(said, "pelorin: " + shared + " is a link; using " + home.string() +
                        "/.cache/pelorin/instance instead\n");
}
