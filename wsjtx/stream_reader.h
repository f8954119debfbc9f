#pragma once

#include "wsjtx/messages.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pelorin::wsjtx {

// Reads Qt data stream values (big endian, the Qt 5.2 and 5.4 formats) from
// a datagram. A read that would pass the end fails, reads nothing and leaves
// the reader failed, so a caller may read a run of fields and check once.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool Ok() const { return ok_; }
    std::size_t Remaining() const { return ok_ ? data_.size() - pos_ : 0; }

    std::uint8_t U8();
    std::uint32_t U32();
    std::uint64_t U64();
    bool Bool() { return U8() != 0; }
    // A byte array: a 32-bit length, 0xffffffff for null (read as empty).
    std::string Utf8();

    enum class TimeOutcome { kRead, kUnsupported };
    // A QDateTime: Julian day, milliseconds of the day, time spec and, for an
    // offset from UTC, the offset in seconds. Nothing in `time` when the date
    // or time is null or out of range. A time zone spec cannot be read (its
    // length is not known) and gives kUnsupported, as does an unknown spec.
    TimeOutcome DateTime(std::optional<UtcTime>& time);

private:
    bool Take(std::size_t count);

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace pelorin::wsjtx
