#pragma once

#include "wsjtx/messages.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pelorin::wsjtx {

// The reference list's texts for what WSJT-X sends, as code page 932 bytes.

// Hz as MHz, as the Freq column holds Hamlog's: at least three decimals,
// more only when the frequency needs them (14074000 gives "14.074",
// 14075500 gives "14.0755").
std::string FrequencyMhzText(std::uint64_t hz);

// "2026/12/11" and "0930U" (U: the time is UTC).
std::string DateText(UtcTime time);
std::string TimeText(UtcTime time);

// A UTF-8 text of the network as a one-line code page 932 field: control
// characters become blanks and the ends are trimmed.
std::string FieldText(std::string_view utf8);

} // namespace pelorin::wsjtx
