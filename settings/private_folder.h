#pragma once

#include <string>

namespace pelorin::settings {

// Makes `folder` with any missing parents. The folders it creates are the
// user's alone (0700 on POSIX): the settings beneath hold a password. A
// folder that exists already keeps its mode. Returns whether `folder` is a
// folder afterwards.
bool MakePrivateFolder(const std::string& folder);

} // namespace pelorin::settings
