#pragma once

#include <string>

namespace pelorin::app {

enum class GuardOutcome {
    Taken,         // this process now holds the guard until it ends
    HeldByAnother, // another instance of the same executable runs
    Unavailable,   // the guard could not be made: run unguarded, say nothing
};

// Takes the named guard in one atomic step, so that of two starts at the same
// moment exactly one gets it. The guard is released when the process ends,
// however it ends.
GuardOutcome TakeInstanceGuard(const std::string& guardName);

// The folder for the guard's lock file and the raise channel (POSIX):
// $XDG_RUNTIME_DIR, else /tmp/pelorin-<uid> when that is this user's private
// folder, else a private folder under the user's cache folder (with a line
// on stderr saying why). Empty when none can be had.
std::string RuntimeFolder();

struct FolderChoice {
    std::string folder;  // empty: neither is usable
    std::string warning; // why `shared` was passed over, or empty
};

// `shared` when it is, or can be made, a real folder (not a link) owned by
// this user and not writable by group or others; otherwise `fallback`,
// made the same way (POSIX).
FolderChoice ChoosePrivateFolder(const std::string& shared, const std::string& fallback);

// The name the running instance listens on for "come to the front".
std::string RaiseChannelName(const std::string& guardName);

} // namespace pelorin::app
