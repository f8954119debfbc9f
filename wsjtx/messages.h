#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace pelorin::wsjtx {

// Points in time in UTC, to the millisecond.
using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

inline constexpr std::uint32_t kMagic = 0xadbccbda;

// The message types this program reads; every other type is skipped.
enum class MessageType : std::uint32_t {
    kHeartbeat = 0,
    kStatus = 1,
    kQsoLogged = 5,
    kClose = 6,
};

// Texts are UTF-8 as sent; a null text reads as empty. Only the fields the
// reference list uses are kept.
struct Heartbeat {
    std::string id;
    // Absent from heartbeats older than schema 3, which means 2.
    std::uint32_t maximumSchema = 2;
    bool operator==(const Heartbeat&) const = default;
};

struct Status {
    std::string id;
    std::uint64_t dialHz = 0;
    std::string mode;
    std::string dxCall;
    std::uint32_t txOffsetHz = 0;
    std::string dxGrid;
    bool operator==(const Status&) const = default;
};

struct QsoLogged {
    std::string id;
    std::optional<UtcTime> timeOff; // nothing for a null or out-of-range time
    std::string dxCall;
    std::string dxGrid;
    std::uint64_t txHz = 0;
    std::string mode;
    std::string reportSent;
    std::string reportReceived;
    std::string txPower;
    std::string comments;
    std::string name;
    std::optional<UtcTime> timeOn;
    bool operator==(const QsoLogged&) const = default;
};

struct Close {
    std::string id;
    bool operator==(const Close&) const = default;
};

using Message = std::variant<Heartbeat, Status, QsoLogged, Close>;

} // namespace pelorin::wsjtx
