/*
 * Maps mode names reported by other programs to positions in the mode list. The alias table is
 * scanned in order with an ASCII case-insensitive comparison, and the first matching row gives the
 * index. A static_assert ties each index constant to the text kModeItems holds at that position,
 * so a reordered list stops the build.
 */
#include "spot/mode_alias.h"

#include "spot/spot_items.h"

#include <algorithm>
#include <array>

namespace pelorin::spot {
namespace {

// The values are positions in kModeItems; no constant is 7, so no alias yields index 7.
enum ModeItem : int { kSsb = 1, kCw = 2, kFm = 3, kAm = 4, kRtty = 5, kPsk = 6, kWs = 8 };

struct ModeAlias {
    std::string_view name;
    int item;
};

// One row per line, as the table is read.
// clang-format off
constexpr std::array kModeAliases = {
    ModeAlias{"SSB", kSsb},
    ModeAlias{"USB", kSsb},
    ModeAlias{"LSB", kSsb},
    ModeAlias{"CW", kCw},
    ModeAlias{"CWR", kCw},
    ModeAlias{"FM", kFm},
    ModeAlias{"FMN", kFm},
    ModeAlias{"WFM", kFm},
    ModeAlias{"AM", kAm},
    ModeAlias{"AMN", kAm},
    ModeAlias{"SAM", kAm},
    ModeAlias{"AMS", kAm}, // Hamlib's synchronous AM, and its sidebands
    ModeAlias{"SAL", kAm},
    ModeAlias{"SAH", kAm},
    ModeAlias{"RTTY", kRtty},
    ModeAlias{"RTTYR", kRtty},
    ModeAlias{"PSK", kPsk},
    ModeAlias{"PSK31", kPsk},
    ModeAlias{"PSK63", kPsk},
    ModeAlias{"BPSK31", kPsk},
    ModeAlias{"FT8", kWs},
    ModeAlias{"FT4", kWs},
    ModeAlias{"JT65", kWs},
    ModeAlias{"JT9", kWs},
    ModeAlias{"JT4", kWs},
    ModeAlias{"Q65", kWs},
    ModeAlias{"MSK144", kWs},
    ModeAlias{"FST4", kWs},
    ModeAlias{"FST4W", kWs},
    ModeAlias{"WSPR", kWs},
};
// clang-format on

static_assert(kModeItems[kSsb] == "SSB" && kModeItems[kCw] == "CW" && kModeItems[kFm] == "FM" &&
              kModeItems[kAm] == "AM" && kModeItems[kRtty] == "RTTY" && kModeItems[kPsk] == "PSK" &&
              kModeItems[kWs] == "WS");

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    // std::ranges::equal also requires equal lengths, so "PSK" does not match "PSK31", and a
    // prefix never matches.
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

} // namespace

// No alias is empty, so an empty name gives nothing.
std::optional<int> ModeIndexFor(std::string_view modeName) {
    for (const ModeAlias& alias : kModeAliases)
        if (SameName(alias.name, modeName))
            return alias.item;
    return std::nullopt;
}

} // namespace pelorin::spot
