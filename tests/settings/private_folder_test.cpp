/*
 * Checks that MakePrivateFolder creates every missing folder on a path with mode 0700 whatever the
 * process umask, leaves the mode of a folder that already exists as it is, and fails when a plain
 * file stands where a folder should be. The fixture makes a fresh root under the temporary
 * directory, sets it to 0755 and removes it after each test.
 */
#include "settings/private_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using pelorin::settings::MakePrivateFolder;

namespace {

class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps separate test runs from sharing a root.
        root_ = fs::temp_directory_path() / ("pelorin_private_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The root is set to 0755 so the check that an existing folder keeps its mode has a known
        // value to compare with.
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    }
    void TearDown() override { fs::remove_all(root_); }

    static unsigned Mode(const fs::path& path) {
        struct stat st {};
        // Only the permission, setuid, setgid and sticky bits are kept; 0xFFFF marks a failed stat
        // and can equal no mode.
        return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
    }

    fs::path root_;
};

TEST_F(PrivateFolderTest, CreatedFoldersAreOwnerOnlyWhateverTheUmask) {
    // With umask 0, a created folder would be open to everyone unless MakePrivateFolder sets the
    // mode itself.
    const mode_t old = ::umask(0);
    // The trailing slash must neither make the call fail nor add an extra folder.
    const bool made = MakePrivateFolder((root_ / ".config" / "pelorin").string() + "/");
    ::umask(old);
    ASSERT_TRUE(made);
    EXPECT_EQ(Mode(root_ / ".config"), 0700u);
    EXPECT_EQ(Mode(root_ / ".config" / "pelorin"), 0700u);
    EXPECT_EQ(Mode(root_), 0755u) << "an existing folder keeps its mode";
}

TEST_F(PrivateFolderTest, FailsWhereAFileStandsInTheWay) {
    std::FILE* f = std::fopen((root_ / "cfg").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_FALSE(MakePrivateFolder((root_ / "cfg" / "pelorin").string()));
}

} // namespace
