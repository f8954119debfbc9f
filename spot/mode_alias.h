#pragma once

#include <optional>
#include <string_view>

namespace pelorin::spot {

// The mode list item (an index into kModeItems) that a mode name from a rig,
// WSJT-X or a logger stands for: "USB" is SSB, "FT8" is WS. Names compare
// without regard to the case of ASCII letters. Nothing for a name that says
// too little (PKTUSB carries PSK as well as FT8) or that the table lacks.
std::optional<int> ModeIndexFor(std::string_view modeName);

} // namespace pelorin::spot
