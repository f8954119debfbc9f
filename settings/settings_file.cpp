#include "settings/settings_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace pelorin::settings {

std::optional<std::string> ReadSettingsFile(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec))
        return std::string();
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return content;
}

#ifndef _WIN32

namespace {

// Temporary names: "<name>.tmp-XXXXXX"; older versions used "<name>.tmp".
constexpr const char* kTempSuffix = ".tmp";
constexpr std::size_t kTempRandomLength = 6;

bool WriteAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file a save replaces: `path`, or where its symbolic links lead. Nothing
// for a loop of links.
std::optional<fs::path> SaveTarget(const fs::path& path) {
    fs::path target = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        std::error_code ec;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec)
            return std::nullopt;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return std::nullopt;
}

bool IsOurTempName(const std::string& name, const std::string& fileName) {
    const std::string base = fileName + kTempSuffix;
    return name == base ||
           (name.size() == base.size() + 1 + kTempRandomLength && name.starts_with(base + "-"));
}

// A temporary file left by a save that was killed holds the password. Only
// plain files of this user with no other name are taken: a link or a hard
// link planted there leads to someone else's file.
void RemoveStaleTempFiles(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string fileName = target.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        if (!IsOurTempName(entry.filename().string(), fileName))
            continue;
        struct stat st {};
        if (::lstat(entry.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_nlink == 1)
            ::unlink(entry.c_str());
    }
}

void SyncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The rename has happened; a file system that cannot flush a folder
    // (EINVAL) still holds the new file.
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool WriteSettingsFileAtomically(const std::string& path, const std::string& content) {
    const std::optional<fs::path> target = SaveTarget(path);
    if (!target)
        return false;
    RemoveStaleTempFiles(*target);

    struct stat st {};
    if (::stat(target->c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return false;
        // Read-only by its owner's choice: mode bits, not open(), as root
        // could open it anyway.
        if ((st.st_mode & S_IWUSR) == 0)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }

    std::string temp = target->string() + kTempSuffix + "-" + std::string(kTempRandomLength, 'X');
    // mkostemp creates the name exclusively, mode 0600.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target->c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(target->parent_path());
    return true;
}

#else

bool WriteSettingsFileAtomically(const std::string& path, const std::string& content) {
    std::error_code ec;
    if (fs::exists(path, ec) &&
        (fs::status(path, ec).permissions() & fs::perms::owner_write) == fs::perms::none)
        return false;
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec); // replaces the old file
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

#endif

std::string FullPath(const std::string& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

bool SeedSettingsFile(const std::string& userPath, const std::string& seedPath) {
    std::error_code ec;
    // A link counts as a file of the user's, even one that leads nowhere yet.
    if (fs::symlink_status(userPath, ec).type() != fs::file_type::not_found)
        return false;
    if (!fs::is_regular_file(seedPath, ec))
        return false;
    const std::optional<std::string> seed = ReadSettingsFile(seedPath);
    return seed && WriteSettingsFileAtomically(userPath, *seed);
}

} // namespace pelorin::settings
