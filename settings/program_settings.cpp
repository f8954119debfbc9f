/*
 * Maps the Rig, WSJTX, Service and Spotting sections to ProgramSettings and back. Reading takes
 * every fallback from a default-built ProgramSettings and turns an out-of-range number into that
 * default. Writing compares each section with what was loaded and rewrites every key of a changed
 * section, leaving the lines of unchanged sections untouched.
 */
#include "settings/program_settings.h"

namespace pelorin::settings {
namespace {

// Any nonzero integer is true. Text that is no number gives the fallback, so Follow=yes reads as
// the default.
bool ReadFlag(const IniDocument& ini, std::string_view section, std::string_view key,
              bool fallback) {
    return ini.ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

// An out-of-range value falls back rather than clamping: TimeoutMs=20 reads as 1000, not as 50.
std::int32_t ReadInRange(const IniDocument& ini, std::string_view section, std::string_view key,
                         std::int32_t fallback, std::int32_t low, std::int32_t high) {
    const std::int32_t value = ini.ReadInteger(section, key, fallback);
    return value < low || value > high ? fallback : value;
}

// All five keys are written when any one differs, so a key missing from the file is added even if
// its own value did not change.
void WriteRig(const RigSettings& rig, IniDocument& ini) {
    ini.WriteInteger("Rig", "Model", rig.model);
    ini.WriteString("Rig", "Port", rig.port);
    ini.WriteInteger("Rig", "Speed", rig.speed);
    ini.WriteInteger("Rig", "TimeoutMs", rig.timeoutMs);
    ini.WriteInteger("Rig", "Follow", rig.follow ? 1 : 0);
}

void WriteWsjtx(const WsjtxSettings& wsjtx, IniDocument& ini) {
    ini.WriteInteger("WSJTX", "Enabled", wsjtx.enabled ? 1 : 0);
    ini.WriteString("WSJTX", "Address", wsjtx.address);
    ini.WriteInteger("WSJTX", "Port", wsjtx.port);
}

} // namespace

ProgramSettings ReadProgramSettings(const IniDocument& ini) {
    const ProgramSettings defaults;
    ProgramSettings s;

    s.rig.model = ReadInRange(ini, "Rig", "Model", defaults.rig.model, 1, 99999999);
    s.rig.port = ini.ReadString("Rig", "Port", defaults.rig.port);
    s.rig.speed = ReadInRange(ini, "Rig", "Speed", defaults.rig.speed, 0, 10000000);
    s.rig.timeoutMs = ReadInRange(ini, "Rig", "TimeoutMs", defaults.rig.timeoutMs, 50, 60000);
    s.rig.follow = ReadFlag(ini, "Rig", "Follow", defaults.rig.follow);

    s.wsjtx.enabled = ReadFlag(ini, "WSJTX", "Enabled", defaults.wsjtx.enabled);
    s.wsjtx.address = ini.ReadString("WSJTX", "Address", defaults.wsjtx.address);
    s.wsjtx.port = ReadInRange(ini, "WSJTX", "Port", defaults.wsjtx.port, 1, 65535);

    s.service.url = ini.ReadString("Service", "URL", defaults.service.url);

    s.spotting.dupMinutes =
        ReadInRange(ini, "Spotting", "DupMinutes", defaults.spotting.dupMinutes, 0, 24 * 60);
    return s;
}

// Sections compare as wholes, so a new WSJTX port alone also rewrites Enabled and Address.
void WriteProgramSettings(const ProgramSettings& now, const ProgramSettings& loaded,
                          IniDocument& ini) {
    if (now.rig != loaded.rig)
        WriteRig(now.rig, ini);
    if (now.wsjtx != loaded.wsjtx)
        WriteWsjtx(now.wsjtx, ini);
    if (now.service != loaded.service)
        ini.WriteString("Service", "URL", now.service.url);
    if (now.spotting != loaded.spotting)
        ini.WriteInteger("Spotting", "DupMinutes", now.spotting.dupMinutes);
}

} // namespace pelorin::settings
