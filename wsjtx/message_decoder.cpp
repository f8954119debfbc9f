/*
 * Checks a WSJT-X datagram's header and reads the body of the four message types the program uses
 * into a Message. The header is checked in wire order (magic, schema, type, Id), with a distinct
 * refusal for each. A body is read with a StreamReader whose failure is sticky, so truncation is
 * checked once after the fields.
 */
#include "wsjtx/message_decoder.h"

#include "wsjtx/stream_reader.h"

namespace pelorin::wsjtx {
namespace {

// Magic, schema, type and the length of the Id.
constexpr std::size_t kShortestDatagram = 16;

DecodeResult Decoded(std::uint32_t schema, Message message) {
    return {DecodeStatus::kDecoded, schema, std::move(message)};
}

DecodeResult Refused(DecodeStatus status, std::uint32_t schema = 0) {
    return {status, schema, std::nullopt};
}

// The maximum schema is read only when four bytes remain; otherwise the default of 2 stays.
Heartbeat ReadHeartbeat(StreamReader& in, std::string id) {
    Heartbeat h;
    h.id = std::move(id);
    // Heartbeats before schema 3 end after the Id.
    if (in.Remaining() >= 4)
        h.maximumSchema = in.U32();
    return h;
}

// Every field up to the DX grid is read in wire order, the unused ones only to move past them;
// dropping one read would shift every later field.
Status ReadStatus(StreamReader& in, std::string id) {
    Status s;
    s.id = std::move(id);
    s.dialHz = in.U64();
    s.mode = in.Utf8();
    s.dxCall = in.Utf8();
    in.Utf8(); // report
    in.Utf8(); // Tx mode
    in.Bool(); // Tx enabled
    in.Bool(); // transmitting
    in.Bool(); // decoding
    in.U32();  // Rx offset
    s.txOffsetHz = in.U32();
    in.Utf8(); // DE call
    in.Utf8(); // DE grid
    s.dxGrid = in.Utf8();
    return s;
}

} // namespace

DecodeResult DecodeDatagram(std::span<const std::uint8_t> datagram) {
    // Refusing short datagrams before any read means the header's fixed fields cannot fail; only
    // the Id's contents can run past the end.
    if (datagram.size() < kShortestDatagram)
        return Refused(DecodeStatus::kTooShort);
    StreamReader in(datagram);
    if (in.U32() != kMagic)
        return Refused(DecodeStatus::kWrongMagic);
    const std::uint32_t schema = in.U32();
    if (schema != 2 && schema != 3)
        return Refused(DecodeStatus::kUnknownSchema, schema);
    // Any 32-bit value may arrive here; only the four listed enumerators pass.
    const auto type = static_cast<MessageType>(in.U32());
    if (type != MessageType::kHeartbeat && type != MessageType::kStatus &&
        type != MessageType::kQsoLogged && type != MessageType::kClose)
        return Refused(DecodeStatus::kOtherType, schema);
    std::string id = in.Utf8();
    if (!in.Ok())
        return Refused(DecodeStatus::kTruncated, schema);

    switch (type) {
    case MessageType::kHeartbeat:
        return Decoded(schema, ReadHeartbeat(in, std::move(id)));
    case MessageType::kStatus: {
        Status status = ReadStatus(in, std::move(id));
        if (!in.Ok())
            return Refused(DecodeStatus::kTruncated, schema);
        return Decoded(schema, std::move(status));
    }
    case MessageType::kQsoLogged: {
        QsoLogged q;
        q.id = std::move(id);
        // kUnsupported stops decoding at once, since the length of the time zone data is unknown
        // and no later field can be located.
        if (in.DateTime(q.timeOff) == StreamReader::TimeOutcome::kUnsupported)
            return Refused(DecodeStatus::kUnsupportedTime, schema);
        q.dxCall = in.Utf8();
        q.dxGrid = in.Utf8();
        q.txHz = in.U64();
        q.mode = in.Utf8();
        q.reportSent = in.Utf8();
        q.reportReceived = in.Utf8();
        q.txPower = in.Utf8();
        q.comments = in.Utf8();
        q.name = in.Utf8();
        if (in.DateTime(q.timeOn) == StreamReader::TimeOutcome::kUnsupported)
            return Refused(DecodeStatus::kUnsupportedTime, schema);
        // One check covers every field from the call to the start time.
        if (!in.Ok())
            return Refused(DecodeStatus::kTruncated, schema);
        return Decoded(schema, std::move(q));
    }
    case MessageType::kClose:
        return Decoded(schema, Close{std::move(id)});
    }
    return Refused(DecodeStatus::kOtherType, schema);
}

DecodeResult DecodeDatagram(std::string_view datagram) {
    return DecodeDatagram(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(datagram.data()), datagram.size()));
}

} // namespace pelorin::wsjtx
