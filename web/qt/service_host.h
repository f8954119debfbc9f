#pragma once

#include <string>
#include <string_view>

namespace pelorin::browser {

// The line that names the service in use, from its base address
// ("http://host:port"), in UTF-8: the host and port, and for a service on
// this computer (a loopback host) that it is a local one, so that a local
// test service is never taken for the real one.
std::string DescribeServiceHost(std::string_view base);

} // namespace pelorin::browser
