/*
 * Detects a repeated spot post: a frequency maps to a band name through the band table, and a
 * callsign reduces to its station. FindDuplicate compares both against earlier posts inside a time
 * window and keeps the latest match, which DuplicateWarning turns into a message.
 */
#include "spot/duplicate.h"

#include "spot/band_table.h"
#include "text/number_text.h"
#include "text/trim.h"

#include <array>
#include <cstdlib>

namespace pelorin::spot {
namespace {

// One name for each row of the band table, in its order. Japan counts the
// 3.5 and 3.8 MHz segments, and 1.8 and 1.9 MHz, as bands of their own.
// clang-format off
constexpr std::array<std::string_view, kBandTable.size()> kBandNames = {
    "135 kHz",
    "1.8 MHz",
    "1.9 MHz",
    "3.5 MHz",
    "3.5 MHz",
    "3.5 MHz",
    "3.8 MHz",
    "3.8 MHz",
    "3.8 MHz",
    "7 MHz",
    "10 MHz",
    "14 MHz",
    "18 MHz",
    "21 MHz",
    "24 MHz",
    "28 MHz",
    "50 MHz",
    "144 MHz",
    "430 MHz",
    "1200 MHz",
    "2400 MHz",
    "5600 MHz",
    "10.1 GHz",
    "10.4 GHz",
};
// clang-format on

} // namespace

std::optional<std::string_view> BandOf(std::string_view frequencyKhz) {
    // The same reading and margin as the frequency check.
    const double x = text::ReadDouble(frequencyKhz) + 0.000001;
    for (std::size_t i = 0; i < kBandTable.size(); ++i)
        if (kBandTable[i].lowerKhz <= x && x <= kBandTable[i].upperKhz)
            return kBandNames[i];
    return std::nullopt;
}

std::string StationOf(std::string_view callsign) {
    // When there is no "/", find gives npos and substr(0, npos) keeps the whole callsign.
    std::string station(text::Trim(callsign.substr(0, callsign.find('/'))));
    for (char& c : station)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return station;
}

std::optional<DuplicatePost> FindDuplicate(const std::vector<PostedSpot>& posts,
                                           std::string_view callsign, std::string_view frequencyKhz,
                                           std::int64_t nowUtcSeconds, int windowMinutes) {
    if (windowMinutes <= 0)
        return std::nullopt;
    const std::string station = StationOf(callsign);
    const std::optional<std::string_view> band = BandOf(frequencyKhz);
    if (station.empty() || !band)
        return std::nullopt;
    // The window is in seconds and computed in 64 bits, so a large minute count cannot overflow
    // int.
    const std::int64_t window = std::int64_t{windowMinutes} * 60;
    std::optional<DuplicatePost> latest;
    for (const PostedSpot& post : posts) {
        const std::int64_t age = nowUtcSeconds - post.utcSeconds;
        // Posts up to the window ahead of now count as well, with their age negative.
        if (age > window || age < -window)
            continue;
        // A post with no recorded status still counts.
        if (post.httpStatus && *post.httpStatus >= 400)
            continue;
        if (BandOf(post.frequencyKhz) != band || StationOf(post.callsign) != station)
            continue;
        // With ">=", a later post with the same timestamp replaces an earlier match. minutesAgo
        // rounds down (179 s gives 2), and posts ahead of now report 0. The stored pointer refers
        // to an element of `posts` and is invalidated if that vector reallocates.
        if (!latest || post.utcSeconds >= latest->post->utcSeconds)
            latest = DuplicatePost{&post, age > 0 ? age / 60 : 0, *band};
    }
    return latest;
}

std::string DuplicateWarning(std::string_view callsign, const DuplicatePost& duplicate) {
    return std::string(text::Trim(callsign)) + " は " + std::to_string(duplicate.minutesAgo) +
           " 分前に " + std::string(duplicate.band) + " 帯で投稿済みです";
}

} // namespace pelorin::spot
