/*
 * Converts rig frequencies between double hertz and whole hertz, and from hertz to kHz text with
 * one decimal.
 */
#include "rig/frequency_text.h"

#include <cmath>

namespace pelorin::rig {

std::optional<std::uint64_t> WholeHertz(double hz) {
    // Anything below 0.5 would round to 0 and is refused.
    if (!std::isfinite(hz) || hz < 0.5 || hz > 1e12)
        return std::nullopt;
    return static_cast<std::uint64_t>(std::llround(hz));
}

std::string KilohertzText(std::uint64_t hz) {
    // Example: 7003250 Hz gives 70032 tenths, plus 1 because the remainder 50 reaches 50, so the
    // text is "7003.3".
    const std::uint64_t tenths = hz / 100 + (hz % 100 >= 50 ? 1 : 0);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace pelorin::rig
