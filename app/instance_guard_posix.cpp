/*
 * Implements the single-instance guard on POSIX as an exclusive flock on a lock file in a per-user
 * folder. RuntimeFolder picks that folder: XDG_RUNTIME_DIR when set, else a /tmp folder or a cache
 * folder that passes the ownership and permission checks in Unfit, decided once per process.
 * TakeInstanceGuard and RaiseChannelName both build their paths under that folder, so the lock and
 * the raise socket sit side by side.
 */
#include "app/guard_name.h"
#include "app/instance_guard.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin::app {
namespace {

// What makes `folder` unfit to hold our guard, or empty when it is fit.
std::string Unfit(const std::string& folder) {
    // lstat rather than stat, so a symbolic link is reported instead of followed.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return std::string("cannot be made (") + std::strerror(errno) + ")";
    if (S_ISLNK(st.st_mode))
        return "is a link";
    if (!S_ISDIR(st.st_mode))
        return "is not a folder";
    // The folder must belong to the effective user, the one that will create the lock file.
    if (st.st_uid != ::geteuid())
        return "belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "can be written by other users";
    return {};
}

// Makes `folder` and any missing parents, each readable by the user alone.
void MakeFolders(const std::string& folder) {
    // Starting at index 1 keeps a leading '/' from giving an empty prefix. mkdir errors, such as
    // parents that already exist, are ignored; the result is judged by Unfit afterwards.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
}

std::string CacheFolder() {
    // Relative values of XDG_CACHE_HOME and HOME are ignored; HOME then falls back to the password
    // entry.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return cache;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = ::getpwuid(::geteuid());
        home = user ? user->pw_dir : nullptr;
    }
    // Empty when no absolute home can be found, which ChoosePrivateFolder takes as having no
    // fallback.
    return home && home[0] == '/' ? std::string(home) + "/.cache" : std::string();
}

std::string ChooseFolderWithoutRuntimeDir() {
    // Named by the real uid: uid 1000 gives /tmp/pelorin-1000.
    const std::string shared = "/tmp/pelorin-" + std::to_string(::getuid());
    const std::string cache = CacheFolder();
    const FolderChoice choice =
        ChoosePrivateFolder(shared, cache.empty() ? std::string() : cache + "/pelorin/instance");
    if (!choice.warning.empty())
        std::fprintf(stderr, "pelorin: %s\n", choice.warning.c_str());
    return choice.folder;
}

} // namespace

FolderChoice ChoosePrivateFolder(const std::string& shared, const std::string& fallback) {
    ::mkdir(shared.c_str(), 0700);
    // mkdir's result is ignored: an existing folder is fine, and whatever is at the path is judged
    // next.
    const std::string sharedUnfit = Unfit(shared);
    if (sharedUnfit.empty())
        return {shared, {}};
    if (fallback.empty())
        return {{},
                shared + " " + sharedUnfit +
                    ", and there is no cache folder to use instead; "
                    "running without the single-instance guard"};
    // The fallback is created only once the shared folder has been found unfit.
    MakeFolders(fallback);
    if (const std::string fallbackUnfit = Unfit(fallback); !fallbackUnfit.empty())
        return {{},
                shared + " " + sharedUnfit + ", and " + fallback + " " + fallbackUnfit +
                    "; running without the single-instance guard"};
    // A usable fallback still comes with a warning, so the switch is printed on stderr.
    return {fallback, shared + " " + sharedUnfit + "; using " + fallback + " instead"};
}

std::string RuntimeFolder() {
    // A set, non-empty XDG_RUNTIME_DIR is used as it is, without the Unfit checks.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    // Asked for the guard and for the raise channel: decide, and say, once.
    static const std::string folder = ChooseFolderWithoutRuntimeDir();
    return folder;
}

std::string RaiseChannelName(const std::string& guardName) {
    return RuntimeFolder() + "/" + GuardFileStem(guardName) + ".sock";
}

GuardOutcome TakeInstanceGuard(const std::string& guardName) {
    const std::string folder = RuntimeFolder();
    if (folder.empty())
        return GuardOutcome::Unavailable;
    const std::string path = folder + "/" + GuardFileStem(guardName) + ".lock";
    // O_NOFOLLOW refuses a lock path that is a symbolic link. The file is only locked, never
    // written.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return GuardOutcome::Unavailable;
    // The kernel drops the lock with the process, so a crash leaves no guard.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return GuardOutcome::Taken; // fd stays open for the whole run
    // errno is saved before close can change it. Only EWOULDBLOCK means another process holds the
    // lock; any other failure leaves the program unguarded.
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? GuardOutcome::HeldByAnother : GuardOutcome::Unavailable;
}

} // namespace pelorin::app
