#pragma once

#include "rig/rig_port.h"

#include <string>
#include <string_view>

namespace pelorin::rig {

// The note the user reads (UTF-8): what failed, where, and why, e.g.
// "リグに接続できません: localhost:4532 (接続を拒否されました)".
std::string FailureText(const RigFailure& failure, std::string_view port);

} // namespace pelorin::rig
