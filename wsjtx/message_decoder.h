#pragma once

#include "wsjtx/messages.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pelorin::wsjtx {

enum class DecodeStatus {
    kDecoded,
    kOtherType, // a valid header of a message type not read here
    kTooShort,  // not even a header and the length of the Id
    kWrongMagic,
    kUnknownSchema,   // only schemas 2 and 3 are read
    kTruncated,       // a field, or a length, runs past the end
    kUnsupportedTime, // a QDateTime with a time zone or an unknown spec
};

struct DecodeResult {
    DecodeStatus status = DecodeStatus::kTooShort;
    std::uint32_t schema = 0;
    std::optional<Message> message; // only with kDecoded
};

// Decodes one datagram of WSJT-X's network protocol: Heartbeat, Status, QSO
// Logged and Close, field by field up to the last field used here. Bytes
// after those fields are ignored, as the protocol adds new fields at the end.
DecodeResult DecodeDatagram(std::span<const std::uint8_t> datagram);
DecodeResult DecodeDatagram(std::string_view datagram);

} // namespace pelorin::wsjtx
