#pragma once

#include "settings/ini_document.h"

#include <cstdint>
#include <string>

namespace pelorin::settings {

// The settings of the links and features that came after the spot fields.
// Each lives in a section of its own, written after the older sections; a
// file without a section reads as that section's defaults. Texts are code
// page 932 bytes, as everywhere in the file.

// [Rig]: the transceiver, through Hamlib.
struct RigSettings {
    std::int32_t model = 2; // Hamlib's network rig daemon (rigctld)
    std::string port = "localhost:4532";
    std::int32_t speed = 0; // baud; 0 for the backend's default
    std::int32_t timeoutMs = 1000;
    bool follow = false;
    bool operator==(const RigSettings&) const = default;
};

// [WSJTX]: the UDP messages of WSJT-X and JTDX.
struct WsjtxSettings {
    bool enabled = false; // the port may belong to a logger already
    std::string address = "127.0.0.1";
    std::int32_t port = 2237;
    bool operator==(const WsjtxSettings&) const = default;
};

// [Service]: the Kumovi service's base address; empty when none is set.
struct ServiceSettings {
    std::string url;
    bool operator==(const ServiceSettings&) const = default;
};

// [Spotting]: posting and the record of posted spots.
struct SpottingSettings {
    std::int32_t dupMinutes = 10; // 0: no duplicate warning
    bool operator==(const SpottingSettings&) const = default;
};

struct ProgramSettings {
    RigSettings rig;
    WsjtxSettings wsjtx;
    ServiceSettings service;
    SpottingSettings spotting;
    bool operator==(const ProgramSettings&) const = default;
};

ProgramSettings ReadProgramSettings(const IniDocument& ini);

// Writes the sections whose values differ from `loaded` (what the file gave
// at start), so a file that nobody changed is written back as it was read.
void WriteProgramSettings(const ProgramSettings& now, const ProgramSettings& loaded,
                          IniDocument& ini);

} // namespace pelorin::settings
