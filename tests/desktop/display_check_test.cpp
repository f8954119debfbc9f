/*
 * Table-driven checks of ChooseDisplay. Each case gives a display environment, the set of socket
 * paths that have a server behind them and whether Qt's wayland plugin is present, then compares
 * the chosen platform and whether a failure is reported. The probe is faked with two lambdas over
 * the case's data, so no real socket or plugin is touched. Any failure must be a single line that
 * names QT_QPA_PLATFORM, WAYLAND_DISPLAY and DISPLAY.
 */
#include "app/display_check.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace pelorin::app {
namespace {

struct DisplayCase {
    std::string name;
    DisplayEnvironment env;
    // A leading "@" marks an abstract socket: ":0" is expected to be found at
    // "@/tmp/.X11-unix/X0", while "unix:0.0" uses the file path without it.
    std::set<std::string> answering; // sockets with a server behind them
    bool waylandPlugin;
    // std::nullopt means the program names no platform and leaves the choice to Qt, as in
    // BothAnswerQtPicks.
    std::optional<std::string> platform; // what Qt is told to use
    bool fails;
};

std::ostream& operator<<(std::ostream& out, const DisplayCase& c) {
    return out << c.name;
}

class ChooseDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(ChooseDisplayTest, Decides) {
    const DisplayCase& c = GetParam();
    // The first callable answers whether a socket path has a server, the second whether a platform
    // plugin exists; only "wayland" can ever be reported present, and only when the case says so.
    const DisplayProbe probe{
        [&](const std::string& path) { return c.answering.count(path) > 0; },
        [&](const std::string& p) { return p == "wayland" && c.waylandPlugin; }};
    const DisplayChoice choice = ChooseDisplay(c.env, probe);
    EXPECT_EQ(choice.platform, c.platform);
    ASSERT_EQ(choice.failure.has_value(), c.fails) << choice.failure.value_or("");
    if (choice.failure) {
        // One line that names every variable it looked at.
        EXPECT_EQ(choice.failure->find('\n'), std::string::npos);
        for (const char* variable : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
            EXPECT_NE(choice.failure->find(variable), std::string::npos) << *choice.failure;
    }
}

const std::string kRun = "/run/user/1000";
const std::set<std::string> kX0 = {"@/tmp/.X11-unix/X0"};
const std::set<std::string> kWayland0 = {kRun + "/wayland-0"};

// Example: WaylandCompositorGone asks for wayland-1 under kRun, but only wayland-0 answers, so it
// fails. X11OverTheNetworkIsLeftToQt has no local socket to test and passes with no platform
// named.
const DisplayCase kCases[] = {
    {"NothingSet", {}, {}, true, std::nullopt, true},
    {"X11", {.x11Display = ":0"}, kX0, true, std::nullopt, false},
    {"X11FileSocketAndScreenNumber",
     {.x11Display = "unix:0.0"},
     {"/tmp/.X11-unix/X0"},
     true,
     std::nullopt,
     false},
    {"X11ServerGone", {.x11Display = ":7"}, kX0, true, std::nullopt, true},
    {"X11OverTheNetworkIsLeftToQt", {.x11Display = "otherhost:10"}, {}, true, std::nullopt, false},
    {"WaylandOnlyIsChosen",
     {.waylandDisplay = "wayland-0", .runtimeDir = kRun},
     kWayland0,
     true,
     "wayland",
     false},
    {"WaylandWithoutQtsPlugin",
     {.waylandDisplay = "wayland-0", .runtimeDir = kRun},
     kWayland0,
     false,
     std::nullopt,
     true},
    {"WaylandCompositorGone",
     {.waylandDisplay = "wayland-1", .runtimeDir = kRun},
     kWayland0,
     true,
     std::nullopt,
     true},
    {"WaylandWithoutRuntimeFolder",
     {.waylandDisplay = "wayland-0"},
     kWayland0,
     true,
     std::nullopt,
     true},
    {"WaylandAbsolutePath",
     {.waylandDisplay = "/tmp/w/sock"},
     {"/tmp/w/sock"},
     true,
     "wayland",
     false},
    {"BothAnswerQtPicks",
     {.waylandDisplay = "wayland-0", .x11Display = ":0", .runtimeDir = kRun},
     {"@/tmp/.X11-unix/X0", kRun + "/wayland-0"},
     true,
     std::nullopt,
     false},
    {"XcbAskedButOnlyWaylandAnswers",
     {.qpaPlatform = "xcb", .waylandDisplay = "wayland-0", .runtimeDir = kRun},
     kWayland0,
     true,
     std::nullopt,
     true},
    {"WaylandAskedWithDefaultSocket",
     {.qpaPlatform = "wayland", .runtimeDir = kRun},
     kWayland0,
     true,
     std::nullopt,
     false},
    {"FallbackListFindsOne",
     {.qpaPlatform = "wayland;xcb", .x11Display = ":0"},
     kX0,
     true,
     std::nullopt,
     false},
    {"OffscreenNeedsNoServer", {.qpaPlatform = "offscreen"}, {}, true, std::nullopt, false},
    {"OptionsAfterTheName",
     {.qpaPlatform = "xcb:nograb", .x11Display = ":0"},
     kX0,
     true,
     std::nullopt,
     false},
};

INSTANTIATE_TEST_SUITE_P(Environments, ChooseDisplayTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return param.param.name; });

} // namespace
} // namespace pelorin::app
