/*
 * Picks the bridge helper's path in order: the override, the file beside the executable, then the
 * libexec one. The existence test comes from the caller, so the choice can be checked without
 * touching the file system.
 */
#include "hamlog/transport/bridge_location.h"

#include <filesystem>

namespace pelorin::hamlog {

std::string LocateBridge(std::string_view overridePath, std::string_view executablePath,
                         std::string_view libexecFromBin,
                         const std::function<bool(const std::string&)>& exists) {
    if (!overridePath.empty())
        return std::string(overridePath);
    const std::filesystem::path folder = std::filesystem::path(executablePath).parent_path();
    std::string beside = (folder / kBridgeFileName).string();
    if (exists(beside))
        return beside;
    // Lexically only: "/usr/bin/../libexec" reads better as "/usr/libexec".
    std::string installed = (folder / libexecFromBin / kBridgeFileName).lexically_normal().string();
    // Only the installed candidate's existence decides; otherwise the beside path is returned even
    // though it is missing.
    return exists(installed) ? installed : beside;
}

} // namespace pelorin::hamlog
