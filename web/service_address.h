#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelorin::web {

// The service's base address as the program uses it: an address without a
// scheme is taken as http ("localhost:8631"), trailing "/" are dropped.
// Empty stays empty.
std::string NormaliseServiceBase(std::string_view given);

// Why an address typed by the user cannot be the service's base address.
enum class ServiceAddressFault {
    kNone,
    kScheme, // neither http nor https
    kHost,   // no host, or one with characters a host cannot hold
    kPort,   // a port that is not a number from 1 to 65535
    kPath,   // a path beyond "/", a query, a fragment or a user name
};

// Checks a base address as the settings dialog takes it (after
// NormaliseServiceBase): http or https, a host, an optional port, nothing
// after the host but one "/".
ServiceAddressFault CheckServiceBase(std::string_view address);

// Where the address in use came from.
enum class ServiceSource { kCommandLine, kSetting, kBuildDefault, kNone };

struct ServiceChoice {
    std::string base; // empty with kNone
    ServiceSource source = ServiceSource::kNone;
};

// The one place that decides which address is used: the command line for
// this run, then the setting, then the build's default. A setting that does
// not pass CheckServiceBase (edited by hand) is passed over.
ServiceChoice ChooseServiceBase(const std::optional<std::string>& commandLine,
                                std::string_view setting, std::string_view buildDefault);

} // namespace pelorin::web
