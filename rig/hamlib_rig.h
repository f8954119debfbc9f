#pragma once

#include "rig/rig_port.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelorin::rig {

// One rig Hamlib can drive, for the settings' model list.
struct RigModelInfo {
    std::int32_t model = 0;
    std::string maker;
    std::string name;
    bool network = false; // its port is host:port rather than a device
};

// Every backend Hamlib offers, by maker and then model name.
std::vector<RigModelInfo> HamlibRigModels();

// A port that drives the rig through Hamlib, reading the rig itself rather
// than Hamlib's cache. Hamlib's own log stays off.
std::unique_ptr<RigPort> MakeHamlibRig();

} // namespace pelorin::rig
