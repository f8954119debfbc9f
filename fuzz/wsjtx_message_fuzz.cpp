// Cuts the input into datagrams, decodes each as a WSJT-X message and feeds
// those that decode, seconds apart, to a fresh instance list; checks that
// decoding depends on the datagram's bytes alone and that the list's rows
// stay well-formed.
#include "wsjtx/instance_list.h"
#include "wsjtx/message_decoder.h"

#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>

namespace {

using namespace pelorin::wsjtx;

void Check(bool ok) {
    if (!ok)
        std::abort();
}

DecodeResult DecodeExactCopy(const std::vector<std::uint8_t>& datagram) {
    // A buffer of the datagram's size: a read past its end trips the sanitiser.
    const auto bytes = std::make_unique<std::uint8_t[]>(datagram.size());
    if (!datagram.empty())
        std::memcpy(bytes.get(), datagram.data(), datagram.size());
    return DecodeDatagram(std::span(bytes.get(), datagram.size()));
}

void CheckRows(const InstanceList& list) {
    const auto rows = list.Rows();
    Check(rows.size() <= InstanceList::kMaxInstances * (InstanceList::kKeptQsos + 1));
    for (const auto& row : rows) {
        Check(row.caption.find('-') != std::string::npos);
        Check(!row.fields[pelorin::hamlog::kFieldCall].empty());
        for (const std::string& field : row.fields)
            for (const char c : field)
                Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    InstanceList list;
    UtcTime now{std::chrono::milliseconds(1'700'000'000'000)};
    while (in.remaining_bytes() > 0) {
        const auto length = in.ConsumeIntegralInRange<std::size_t>(0, 700);
        std::vector<std::uint8_t> datagram = in.ConsumeBytes<std::uint8_t>(length);
        now += std::chrono::seconds(in.ConsumeIntegralInRange(0, 90));

        const DecodeResult result = DecodeExactCopy(datagram);
        Check(result.message.has_value() == (result.status == DecodeStatus::kDecoded));
        if (!result.message)
            continue;
        Check(result.schema == 2 || result.schema == 3);
        // Bytes after a datagram that decodes never change what it says,
        // but for a heartbeat without its optional maximum schema, which
        // they then supply.
        for (const char c : std::string_view("\x00\x00\x00\x05more", 8))
            datagram.push_back(static_cast<std::uint8_t>(c));
        const DecodeResult longer = DecodeExactCopy(datagram);
        if (const auto* heartbeat = std::get_if<Heartbeat>(&*result.message))
            Check(longer.message && std::get<Heartbeat>(*longer.message).id == heartbeat->id);
        else
            Check(longer.message == result.message);

        bool changed = list.Apply(*result.message, now);
        changed = list.Expire(now) || changed;
        if (changed)
            CheckRows(list);
    }
    return 0;
}
