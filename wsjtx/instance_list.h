#pragma once

#include "hamlog/hamlog_query.h"
#include "wsjtx/messages.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::wsjtx {

// The WSJT-X and JTDX instances heard on the network, as rows of the
// reference list. For each instance, in the order first heard: the station
// being worked ("<Id>-入力", from the latest Status with a DX call), then the
// QSOs logged, newest first ("<Id>-1" ...). The time is always given by the
// caller; nothing here reads a clock.
class InstanceList {
public:
    static constexpr std::size_t kKeptQsos = 10;
    // An instance not heard from for this long has gone: its station being
    // worked is dropped. WSJT-X sends a Heartbeat every 15 s.
    static constexpr std::chrono::seconds kSilenceLimit{60};
    // Ids beyond this many push out the one heard from least recently, so a
    // flood of made-up Ids cannot grow the list without end.
    static constexpr std::size_t kMaxInstances = 16;

    // True when the rows changed.
    bool Apply(const Message& message, UtcTime now);
    bool Expire(UtcTime now);

    // Rows with code page 932 texts.
    std::vector<hamlog::ReferenceRow> Rows() const;

private:
    struct Instance {
        std::string id;
        std::string captionPrefix; // "<Id>-", code page 932
        UtcTime lastHeard;
        std::optional<hamlog::RecordFields> working;
        std::deque<hamlog::RecordFields> logged; // newest first
    };

    Instance& Heard(const std::string& id, UtcTime now);
    Instance* Find(const std::string& id);

    std::vector<Instance> instances_;
    bool droppedRows_ = false; // an instance pushed out took rows with it
};

} // namespace pelorin::wsjtx
