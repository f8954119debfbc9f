#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace pelorin::rig {

// What a port needs to reach the rig: the settings of [Rig] less Follow.
struct RigConfig {
    std::int32_t model = 2;
    std::string port;       // device path, or host:port for the network models
    std::int32_t speed = 0; // baud; 0 keeps the backend's default
    std::int32_t timeoutMs = 1000;
    bool operator==(const RigConfig&) const = default;
};

// The current VFO as the rig reports it.
struct RigReading {
    std::uint64_t frequencyHz = 0;
    std::string mode; // the backend's name ("USB", "CWR", "PKTUSB"); empty when none
    bool operator==(const RigReading&) const = default;
};

// Where a read went wrong, as the user is told.
enum class RigStage {
    kConnect,    // the rig or its daemon could not be reached, or the link broke
    kNoAnswer,   // reached, but silent within the time limit
    kUnreadable, // it answered something that is no frequency or mode
};

// Why, when it is known; otherwise `detail` holds the backend's own words.
enum class RigCause {
    kOther,
    kRefused,
    kNoDevice,
    kBusy,
    kDenied,
    kTimeout,
    kLinkLost,
    kGarbled,
    kBadSetting,
    kUnknownModel,
};

struct RigFailure {
    RigStage stage = RigStage::kConnect;
    RigCause cause = RigCause::kOther;
    std::string detail;
    bool operator==(const RigFailure&) const = default;
};

using RigResult = std::variant<RigReading, RigFailure>;

// One link to a rig. Blocking: every call may take up to the time limit (or
// a few of them), so callers keep it off the window's thread. Not for use
// from two threads at once.
class RigPort {
public:
    virtual ~RigPort() = default;
    // Opens the rig with `config`; a RigFailure when it cannot be reached.
    virtual std::variant<std::monostate, RigFailure> Open(const RigConfig& config) = 0;
    // Frequency and mode of the current VFO, read from the rig itself.
    virtual RigResult Read() = 0;
    // Safe to call when closed.
    virtual void Close() = 0;
};

} // namespace pelorin::rig
