// Decodes the input as a WSJT-X datagram and, when it decodes, feeds it to the
// instance list; checks that decoding is a pure function of the bytes and that
// the list's rows stay well-formed.
#include "text/cp932_codec.h"
#include "wsjtx/instance_list.h"
#include "wsjtx/message_decoder.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace pelorin::wsjtx;

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// One list for the whole run, so rows pile up as they would in the program.
InstanceList& List() {
    static InstanceList list;
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy: a read past the datagram's end trips the sanitiser.
    const auto bytes = std::make_unique<std::uint8_t[]>(size);
    if (size > 0)
        std::memcpy(bytes.get(), data, size);
    const DecodeResult result = DecodeDatagram(std::span(bytes.get(), size));
    Check(result.message.has_value() == (result.status == DecodeStatus::kDecoded));
    if (result.status == DecodeStatus::kDecoded)
        Check(result.schema == 2 || result.schema == 3);
    if (!result.message)
        return 0;

    // Bytes appended to a datagram that decodes never change what it says.
    std::string longer(reinterpret_cast<const char*>(data), size);
    longer += "\x00\x00\x00\x05extra";
    Check(DecodeDatagram(longer).message == result.message);

    static std::int64_t tick = 0;
    const UtcTime now{std::chrono::milliseconds(1'700'000'000'000 + 1000 * ++tick)};
    InstanceList& list = List();
    bool changed = list.Apply(*result.message, now);
    if (tick % 50 == 0)
        changed = list.Expire(now) || changed;
    // The program reads the rows only when they changed; copying up to 176
    // rows each time would take most of the run, so every 16th change.
    static int changes = 0;
    if (!changed || ++changes % 16 != 0)
        return 0;
    const auto rows = list.Rows();
    Check(rows.size() <= InstanceList::kMaxInstances * (InstanceList::kKeptQsos + 1));
    for (const auto& row : rows) {
        Check(row.caption.find('-') != std::string::npos);
        Check(!row.fields[pelorin::hamlog::kFieldCall].empty());
        for (const std::string& field : row.fields)
            for (const char c : field)
                Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    }
    return 0;
}
