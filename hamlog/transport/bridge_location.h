#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pelorin::hamlog {

inline constexpr std::string_view kBridgeFileName = "pelorin-hamlog-bridge.exe";

// The bridge helper to run: `overridePath` when not empty; else the helper
// beside the executable (a build or a program run from its folder); else the
// one in `libexecFromBin`, a folder relative to the executable's (an
// installed program). When neither exists the one beside is named, so that
// a failure names a sensible place.
std::string LocateBridge(std::string_view overridePath, std::string_view executablePath,
                         std::string_view libexecFromBin,
                         const std::function<bool(const std::string&)>& exists);

} // namespace pelorin::hamlog
