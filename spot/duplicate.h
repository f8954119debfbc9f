#pragma once

#include "spot/post_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::spot {

// The band of a frequency in kHz (read as the frequency check reads it),
// named as Japanese operators name it: "7 MHz", "3.8 MHz", "10.4 GHz".
// Nothing outside the band table.
std::optional<std::string_view> BandOf(std::string_view frequencyKhz);

// The station a callsign names: trimmed, in capitals, without its "/"
// suffix ("ja1abc/p" and "JA1ABC" are the same station).
std::string StationOf(std::string_view callsign);

struct DuplicatePost {
    const PostedSpot* post = nullptr; // the latest such post
    std::int64_t minutesAgo = 0;
    std::string_view band;
};

// The latest post of the same station on the same band within `windowMinutes`
// of `nowUtcSeconds` (either side, as clocks get set back). Posts the
// service refused (a status of 400 or more) do not count; a window of 0 or
// less finds nothing.
std::optional<DuplicatePost> FindDuplicate(const std::vector<PostedSpot>& posts,
                                           std::string_view callsign, std::string_view frequencyKhz,
                                           std::int64_t nowUtcSeconds, int windowMinutes);

// "JA1ABC は 3 分前に 7 MHz 帯で投稿済みです" (UTF-8).
std::string DuplicateWarning(std::string_view callsign, const DuplicatePost& duplicate);

} // namespace pelorin::spot
