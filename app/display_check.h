#pragma once

#include <functional>
#include <optional>
#include <string>

namespace pelorin::app {

// The variables that decide where Qt opens its windows.
struct DisplayEnvironment {
    std::optional<std::string> qpaPlatform{};    // QT_QPA_PLATFORM
    std::optional<std::string> waylandDisplay{}; // WAYLAND_DISPLAY
    std::optional<std::string> waylandSocket{};  // WAYLAND_SOCKET (an inherited descriptor)
    std::optional<std::string> x11Display{};     // DISPLAY
    std::optional<std::string> runtimeDir{};     // XDG_RUNTIME_DIR
};

// What is there to talk to.
struct DisplayProbe {
    // Whether a server accepts connections on this local socket ("@name":
    // the abstract namespace).
    std::function<bool(const std::string& path)> socketAnswers;
    // Whether Qt's platform plugin of this name is installed.
    std::function<bool(const std::string& platform)> pluginInstalled;
};

// The platform Qt should be told to use, or the line that says why no
// display can be opened.
struct DisplayChoice {
    // Set only when the environment leaves Qt to pick and Wayland is the one
    // display that answers: Qt would otherwise insist on X11 and abort.
    std::optional<std::string> platform;
    std::optional<std::string> failure;
};

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment, const DisplayProbe& probe);

// The environment and probes of this process.
DisplayEnvironment ReadDisplayEnvironment();
DisplayProbe SystemDisplayProbe();

} // namespace pelorin::app
