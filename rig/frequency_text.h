#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pelorin::rig {

// Whole hertz from a rig's frequency; nothing for a value no rig can be on
// (not a number, below 1 Hz, past a terahertz).
std::optional<std::uint64_t> WholeHertz(double hz);

// kHz with one decimal, rounded half up at 50 Hz: 7012550 gives "7012.6".
// Integer arithmetic only, so no value lands on the wrong side of a half.
std::string KilohertzText(std::uint64_t hz);

} // namespace pelorin::rig
