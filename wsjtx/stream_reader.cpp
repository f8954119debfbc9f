/*
 * Reads big-endian Qt data stream values from a datagram, keeping a position and a sticky failure
 * flag. Take only checks that there is room; each reader advances pos_ itself. After one failure,
 * every read returns 0 or empty.
 */
#include "wsjtx/stream_reader.h"

namespace pelorin::wsjtx {
namespace {

// Julian day numbers of 0001-01-01 and 9999-12-31, and of the Unix epoch.
constexpr std::int64_t kFirstJulianDay = 1721426;
constexpr std::int64_t kLastJulianDay = 5373484;
constexpr std::int64_t kEpochJulianDay = 2440588;
constexpr std::uint32_t kMillisecondsPerDay = 86'400'000;

enum TimeSpec : std::uint8_t { kLocalTime = 0, kUtc = 1, kOffsetFromUtc = 2 };

} // namespace

bool StreamReader::Take(std::size_t count) {
    // Once failed, the reader stays failed, even for a read that would fit.
    if (!ok_ || data_.size() - pos_ < count) {
        ok_ = false;
        return false;
    }
    return true;
}

std::uint8_t StreamReader::U8() {
    if (!Take(1))
        return 0;
    return data_[pos_++];
}

std::uint32_t StreamReader::U32() {
    if (!Take(4))
        return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | data_[pos_++];
    return value;
}

std::uint64_t StreamReader::U64() {
    if (!Take(8))
        return 0;
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | data_[pos_++];
    return value;
}

std::string StreamReader::Utf8() {
    const std::uint32_t length = U32();
    // A null length gives an empty text without failing the reader; a length past the end fails
    // it.
    if (!ok_ || length == 0xffffffffu)
        return {};
    if (!Take(length))
        return {};
    std::string text(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    return text;
}

StreamReader::TimeOutcome StreamReader::DateTime(std::optional<UtcTime>& time) {
    time.reset();
    const auto julianDay = static_cast<std::int64_t>(U64());
    const std::uint32_t milliseconds = U32();
    const std::uint8_t spec = U8();
    std::int32_t offsetSeconds = 0;
    // Only an offset spec carries four more bytes, subtracted below: 10:00 with an offset of 3600
    // s gives 09:00 UTC. An unknown spec gives kUnsupported only while the reader is ok; a
    // truncated stream returns kRead, and the caller sees the failure through Ok().
    if (spec == kOffsetFromUtc)
        offsetSeconds = static_cast<std::int32_t>(U32());
    else if (spec != kLocalTime && spec != kUtc && ok_)
        return TimeOutcome::kUnsupported;
    if (!ok_)
        return TimeOutcome::kRead;
    // Out-of-range values leave `time` empty yet return kRead, so the message is still decoded.
    if (julianDay < kFirstJulianDay || julianDay > kLastJulianDay ||
        milliseconds >= kMillisecondsPerDay)
        return TimeOutcome::kRead;
    // A local time is taken as it is: the sender's zone is not known here.
    time = UtcTime(std::chrono::sys_days(std::chrono::days(julianDay - kEpochJulianDay))) +
           std::chrono::milliseconds(milliseconds) - std::chrono::seconds(offsetSeconds);
    return TimeOutcome::kRead;
}

} // namespace pelorin::wsjtx
