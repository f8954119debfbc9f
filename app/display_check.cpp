/*
 * Decides, from environment variables and two injected probes, whether Qt can reach a display
 * before it tries. Wayland and X11 are each reduced to a Reach: whether something answers, plus a
 * note for the error line. ChooseDisplay matches these against the platforms listed in
 * QT_QPA_PLATFORM, or, when none is listed, prefers X11 and falls back to Wayland. The probes are
 * functions, so the decision can run without real sockets or plugins.
 */
#include "app/display_check.h"

#include <string_view>
#include <vector>

namespace pelorin::app {
namespace {

struct Reach {
    bool answers = false;
    std::string note; // "DISPLAY=:1 (...)", for the failure line
};

// Unset and empty read the same: Named("DISPLAY", "") gives "DISPLAY is not set".
std::string Named(const char* variable, const std::optional<std::string>& value) {
    if (!value || value->empty())
        return std::string(variable) + " is not set";
    return std::string(variable) + "=" + *value;
}

Reach X11(const DisplayEnvironment& env, const DisplayProbe& probe) {
    Reach reach{false, Named("DISPLAY", env.x11Display)};
    if (!env.x11Display || env.x11Display->empty())
        return reach;
    const std::string& display = *env.x11Display;
    const std::size_t colon = display.rfind(':');
    // Example: "localhost:10.0" gives host "localhost", a network display; ":1" gives an empty
    // host and number "1", probed at /tmp/.X11-unix/X1.
    const std::string host = display.substr(0, colon == std::string::npos ? 0 : colon);
    if (!host.empty() && host != "unix" && host.front() != '/') {
        reach.answers = true; // over the network: Qt finds out itself
        return reach;
    }
    std::string number = colon == std::string::npos ? display : display.substr(colon + 1);
    // A screen suffix is dropped, so ":0.1" probes X0.
    number = number.substr(0, number.find('.'));
    // A host that starts with '/' is taken as the socket path itself.
    const std::string path = host.starts_with('/') ? host : "/tmp/.X11-unix/X" + number;
    // The abstract-namespace name is tried before the file.
    reach.answers = probe.socketAnswers("@" + path) || probe.socketAnswers(path);
    if (!reach.answers)
        reach.note += " (no X server answers at " + path + ")";
    return reach;
}

Reach Wayland(const DisplayEnvironment& env, const DisplayProbe& probe) {
    Reach reach{false, Named("WAYLAND_DISPLAY", env.waylandDisplay)};
    // An inherited descriptor is taken to answer without a probe; the note then names
    // WAYLAND_SOCKET instead of WAYLAND_DISPLAY.
    if (env.waylandSocket && !env.waylandSocket->empty()) {
        reach.answers = true;
        reach.note = Named("WAYLAND_SOCKET", env.waylandSocket);
    } else {
        // libwayland's own default when the variable is not set.
        const std::string name =
            env.waylandDisplay && !env.waylandDisplay->empty() ? *env.waylandDisplay : "wayland-0";
        std::string path = name;
        // A relative name is resolved under XDG_RUNTIME_DIR, e.g. "wayland-1" with /run/user/1000
        // gives /run/user/1000/wayland-1; without that folder nothing is probed.
        if (!name.starts_with('/')) {
            if (!env.runtimeDir || env.runtimeDir->empty()) {
                reach.note += " (XDG_RUNTIME_DIR is not set)";
                return reach;
            }
            path = *env.runtimeDir + "/" + name;
        }
        reach.answers = probe.socketAnswers(path);
        if (!reach.answers) {
            reach.note += " (no compositor answers at " + path + ")";
            return reach;
        }
    }
    // A compositor that answers is no use without Qt's wayland plugin, so the answer is withdrawn.
    if (!probe.pluginInstalled("wayland")) {
        reach.answers = false;
        reach.note += " (Qt's wayland plugin is missing: install qt6-wayland)";
    }
    return reach;
}

// Splits a list such as "wayland; xcb:opt" into ["wayland", "xcb"], trimming spaces and dropping
// empty entries.
std::vector<std::string> PlatformNames(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        std::string_view item = list.substr(0, end);
        item = item.substr(0, item.find(':')); // options follow a colon
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (!item.empty())
            names.emplace_back(item);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return names;
}

} // namespace

DisplayChoice ChooseDisplay(const DisplayEnvironment& env, const DisplayProbe& probe) {
    const std::vector<std::string> platforms = PlatformNames(env.qpaPlatform.value_or(""));
    const Reach wayland = Wayland(env, probe);
    const Reach x11 = X11(env, probe);
    DisplayChoice choice;
    // With no platform named, Qt's own pick is left alone when X11 answers; only a session where
    // Wayland alone answers gets the platform set.
    if (platforms.empty()) {
        if (x11.answers)
            return choice;
        if (wayland.answers) {
            choice.platform = "wayland";
            return choice;
        }
    } else {
        // The first listed platform that can work decides. A name other than xcb or wayland*
        // counts as working, so "offscreen" passes even with no server.
        for (const std::string& name : platforms) {
            const bool named = name == "xcb" || name.starts_with("wayland");
            if (!named || (name == "xcb" ? x11.answers : wayland.answers))
                return choice; // the others (offscreen, vnc, ...) need no server
        }
    }
    // Reached when nothing usable answers; the line gathers all three notes.
    choice.failure =
        "pelorin: no display can be opened: " + Named("QT_QPA_PLATFORM", env.qpaPlatform) + ", " +
        wayland.note + ", " + x11.note;
    return choice;
}

} // namespace pelorin::app
