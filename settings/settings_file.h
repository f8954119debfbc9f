#pragma once

#include <optional>
#include <string>

namespace pelorin::settings {

// The file's bytes; an empty text when it does not exist; nothing when it
// exists but cannot be read (a folder in its place, no permission).
std::optional<std::string> ReadSettingsFile(const std::string& path);

// Replaces the file at `path` with `content`, so it holds either the old or
// the new content, never a part:
// - a symbolic link is followed, and its target replaced; the link stays;
// - the content goes to a fresh temporary file beside the target, created
//   exclusively (nothing already there is opened or truncated), flushed to
//   disk and renamed over the target; then the folder is flushed;
// - a file whose owner has taken away its write permission is not
//   replaced, even where the process could write it (root);
// - temporary files of an earlier save that never finished (killed; they
//   hold the password) are removed first.
// On POSIX the file is readable by its owner only. Returns whether it worked;
// on failure the old file is untouched and no temporary file is left.
bool WriteSettingsFileAtomically(const std::string& path, const std::string& content);

// The path as the user should see it in a message: absolute.
std::string FullPath(const std::string& path);

// Gives the user's settings file its first content from `seedPath` (the file
// beside an installed program, which the program cannot write) when the
// user's file does not exist yet and the seed is a readable file. Returns
// whether it copied.
bool SeedSettingsFile(const std::string& userPath, const std::string& seedPath);

} // namespace pelorin::settings
