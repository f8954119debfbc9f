#pragma once

#include "rig/rig_port.h"

#include <chrono>
#include <memory>
#include <optional>

namespace pelorin::rig {

// Keeps one port open between reads and opens it again when needed: after a
// failure, or when the settings changed.
class RigSession {
public:
    explicit RigSession(std::unique_ptr<RigPort> port);
    ~RigSession();
    RigSession(const RigSession&) = delete;
    RigSession& operator=(const RigSession&) = delete;

    // A read that fails on a link opened earlier is tried once more on a
    // fresh one: a daemon restarted or a cable replugged since the last read
    // then costs no second press. A link dropped while it is being opened is
    // opened once more after a short pause.
    RigResult Read(const RigConfig& config);
    static constexpr std::chrono::milliseconds kReopenPause{50};
    void Close();
    bool IsOpen() const { return openWith_.has_value(); }

private:
    std::unique_ptr<RigPort> port_;
    std::optional<RigConfig> openWith_;
};

} // namespace pelorin::rig
