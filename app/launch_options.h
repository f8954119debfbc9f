#pragma once

#include <optional>
#include <span>
#include <string>

namespace pelorin::app {

// What the command line decides once at start.
struct LaunchOptions {
    // "--service": the service for this run (scheme, host and port, no
    // trailing "/"), ahead of the setting; none when not given or empty.
    std::optional<std::string> serviceBase;
    bool dumpPages = false; // "/textout" among the arguments
    // "--reset-window": the design placement, as Shift and Ctrl held at start
    // give it; those keys cannot be read on Wayland before the window exists.
    bool resetWindow = false;
};

// `arguments` begins with the program's own path. "--service URL" (or
// "--service=URL") names the service; an address without a scheme is taken
// as http. Unknown arguments are left to others.
LaunchOptions ReadLaunchOptions(std::span<const std::string> arguments);

} // namespace pelorin::app
