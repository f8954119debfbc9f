#pragma once

#include "hamlog/hamlog_port.h"

#include <memory>
#include <string>

namespace pelorin::ui {

// The Hamlog port of this build: Win32 itself on Windows; elsewhere the
// bridge beside the program, else the installed one (or
// $PELORIN_HAMLOG_BRIDGE), run under Wine.
std::unique_ptr<hamlog::HamlogPort> MakePlatformHamlogPort();

// The bridge helper that port runs; empty where there is none (Windows).
std::string PlatformBridgePath();

} // namespace pelorin::ui
