#include "settings/settings_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using namespace pelorin::settings;

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("pelorin_settings_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // The names in the folder that look like temporary files, sorted.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".tmp") != std::string::npos)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

} // namespace

TEST_F(SettingsFileTest, WritesOwnerOnlyAndReadsBack) {
    const std::string path = Path("Spot.ini");
    EXPECT_EQ(ReadSettingsFile(path), std::string()); // missing reads as empty
    ASSERT_TRUE(WriteSettingsFileAtomically(path, "[A]\r\nB=1\r\n"));
    EXPECT_EQ(ReadSettingsFile(path), "[A]\r\nB=1\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

TEST_F(SettingsFileTest, FolderInPlaceOfTheFile) {
    const std::string path = Path("Spot.ini");
    fs::create_directory(path);
    EXPECT_EQ(ReadSettingsFile(path), std::nullopt);
    EXPECT_FALSE(WriteSettingsFileAtomically(path, "x"));
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

// Whatever sits at a temporary name is neither opened nor followed: the
// temporary file gets a fresh name of its own.
TEST_F(SettingsFileTest, NothingAtATemporaryNameIsWrittenThrough) {
    const std::string path = Path("Spot.ini");
    const std::string elsewhere = Path("elsewhere");
    const std::string victim = Path("victim");
    std::ofstream(victim) << "someone else's file";
    fs::create_hard_link(victim, path + ".tmp"); // the name older versions opened
    fs::create_symlink(elsewhere, path + ".tmp-AAAAAA");

    ASSERT_TRUE(WriteSettingsFileAtomically(path, "Pass=secret"));
    EXPECT_EQ(ReadSettingsFile(path), "Pass=secret");
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_EQ(ReadSettingsFile(victim), "someone else's file");
    // Neither is ours to remove: a link and a second name of another file.
    EXPECT_TRUE(fs::is_symlink(path + ".tmp-AAAAAA"));
    EXPECT_EQ(fs::hard_link_count(victim), 2u);
}

TEST_F(SettingsFileTest, StaleTemporaryFilesOfAKilledSaveAreRemoved) {
    const std::string path = Path("Spot.ini");
    for (const char* stale : {"Spot.ini.tmp", "Spot.ini.tmp-x1Y2z3"})
        std::ofstream(Path(stale)) << "Pass=old secret";
    std::ofstream(Path("Spot.ini.tmp-notours")) << "keep";
    std::ofstream(Path("Other.ini.tmp")) << "keep";

    ASSERT_TRUE(WriteSettingsFileAtomically(path, "Pass=new"));
    EXPECT_EQ(TempFiles(), (std::vector<std::string>{"Other.ini.tmp", "Spot.ini.tmp-notours"}));
}

TEST_F(SettingsFileTest, LinkedSettingsFileIsWrittenThroughAndTheLinkStays) {
    fs::create_directories(dir_ / "dotfiles");
    const std::string target = Path("dotfiles/pelorin.ini");
    std::ofstream(target) << "old";
    const std::string link = Path("Spot.ini");
    fs::create_symlink("dotfiles/pelorin.ini", link); // relative, as dotfile tools make them

    ASSERT_TRUE(WriteSettingsFileAtomically(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "dotfiles/pelorin.ini");
    EXPECT_EQ(ReadSettingsFile(target), "new");
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "dotfiles"), fs::directory_iterator()),
              1);

    // A link that leads nowhere yet: its target is created.
    fs::remove(target);
    ASSERT_TRUE(WriteSettingsFileAtomically(link, "first"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadSettingsFile(target), "first");

    // A loop of links cannot be written.
    fs::create_symlink("loop2", Path("loop1"));
    fs::create_symlink("loop1", Path("loop2"));
    EXPECT_FALSE(WriteSettingsFileAtomically(Path("loop1"), "x"));
}

// The temporary file goes beside the target: a rename cannot cross file
// systems, so one made beside the link would fail here.
TEST_F(SettingsFileTest, LinkIntoAnotherFileSystem) {
    struct stat here {
    }, shm{};
    if (::stat(dir_.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const fs::path target = fs::path("/dev/shm") / dir_.filename();
    fs::remove_all(target);
    fs::create_directories(target);
    fs::create_symlink(target / "pelorin.ini", Path("Spot.ini"));

    EXPECT_TRUE(WriteSettingsFileAtomically(Path("Spot.ini"), "new"));
    EXPECT_EQ(ReadSettingsFile((target / "pelorin.ini").string()), "new");
    EXPECT_TRUE(fs::is_symlink(Path("Spot.ini")));
    fs::remove_all(target);
}

// The owner took the write permission away; root could still open the file,
// so the mode bits decide.
TEST_F(SettingsFileTest, ReadOnlyFileIsNotReplaced) {
    const std::string path = Path("Spot.ini");
    std::ofstream(path) << "keep";
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(WriteSettingsFileAtomically(path, "new"));
    EXPECT_EQ(ReadSettingsFile(path), "keep");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0444));
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});

    // The same through a link to it.
    fs::create_symlink(path, Path("Link.ini"));
    EXPECT_FALSE(WriteSettingsFileAtomically(Path("Link.ini"), "new"));
    EXPECT_EQ(ReadSettingsFile(path), "keep");
}

TEST_F(SettingsFileTest, UserFileStartsFromTheFileBesideTheProgram) {
    const std::string beside = Path("pelorin.ini");
    fs::create_directories(dir_ / "config");
    const std::string user = Path("config/pelorin.ini");
    std::ofstream(beside) << "[Main]\r\nCall=JA1ABC\r\n";

    EXPECT_TRUE(SeedSettingsFile(user, beside));
    EXPECT_EQ(ReadSettingsFile(user), "[Main]\r\nCall=JA1ABC\r\n");
    EXPECT_EQ(fs::status(user).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Once the user has a file of their own, it is never replaced.
    std::ofstream(user, std::ios::trunc) << "mine";
    EXPECT_FALSE(SeedSettingsFile(user, beside));
    EXPECT_EQ(ReadSettingsFile(user), "mine");

    // Nothing beside the program, or a folder there: nothing to start from.
    fs::remove(user);
    EXPECT_FALSE(SeedSettingsFile(user, Path("missing.ini")));
    fs::create_directory(Path("folder.ini"));
    EXPECT_FALSE(SeedSettingsFile(user, Path("folder.ini")));
    EXPECT_FALSE(fs::exists(user));
}

TEST(FullPath, IsAbsolute) {
    EXPECT_TRUE(fs::path(FullPath("Spot.ini")).is_absolute());
    EXPECT_EQ(FullPath("/a/b/../Spot.ini"), "/a/Spot.ini");
}
