#include "web/service_address.h"

#include <algorithm>
#include <charconv>

namespace pelorin::web {
namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

bool HostNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

// Allows '.' as well as hex digits and ':', so a dotted IPv4 tail inside the brackets passes.
bool Ipv6Char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
}

// At most five characters keeps from_chars within int. The whole text must be digits, so "8631x"
// or "86 31" fail, and a leading '-' parses but fails the range.
bool ValidPort(std::string_view text) {
    if (text.empty() || text.size() > 5)
        return false;
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

} // namespace

std::string NormaliseServiceBase(std::string_view given) {
    while (!given.empty() && (given.front() == ' ' || given.front() == '\t'))
        given.remove_prefix(1);
    while (!given.empty() && (given.back() == ' ' || given.back() == '\t'))
        given.remove_suffix(1);
    if (given.empty())
        return {};
    std::string base(given.find("://") == std::string_view::npos ? "http://" : "");
    base += given;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

ServiceAddressFault CheckServiceBase(std::string_view address) {
    std::string_view rest;
    if (StartsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else if (StartsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else
        return ServiceAddressFault::kScheme;

    // The authority ends at the first "/", "?" or "#"; only one "/" may follow.
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (end != std::string_view::npos && rest.substr(end) != "/")
        return ServiceAddressFault::kPath;
    if (authority.find('@') != std::string_view::npos)
        return ServiceAddressFault::kPath;

    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        // close == 1 is "[]", an empty host.
        if (close == std::string_view::npos || close == 1)
            return ServiceAddressFault::kHost;
        host = authority.substr(1, close - 1);
        if (!std::all_of(host.begin(), host.end(), Ipv6Char))
            return ServiceAddressFault::kHost;
        std::string_view after = authority.substr(close + 1);
        // After "]" only nothing or ":port" may follow: "[::1]:8631" gives host "::1" and port
        // "8631".
        if (!after.empty()) {
            if (after.front() != ':')
                return ServiceAddressFault::kHost;
            hasPort = true;
            port = after.substr(1);
        }
    } else {
        // The first ':' splits host from port, so "h:1:2" leaves port "1:2", which ValidPort
        // refuses as kPort.
        const std::size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            hasPort = true;
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), HostNameChar) ||
            host.front() == '.' || host.front() == '-' || host.find("..") != std::string_view::npos)
            return ServiceAddressFault::kHost;
    }
    if (hasPort && !ValidPort(port))
        return ServiceAddressFault::kPort;
    return ServiceAddressFault::kNone;
}

ServiceChoice ChooseServiceBase(const std::optional<std::string>& commandLine,
                                std::string_view setting, std::string_view buildDefault) {
    // A command line address is only normalised, not checked: any non-empty result wins over the
    // setting.
    if (commandLine) {
        std::string base = NormaliseServiceBase(*commandLine);
        if (!base.empty())
            return {std::move(base), ServiceSource::kCommandLine};
    }
    std::string fromSetting = NormaliseServiceBase(setting);
    if (!fromSetting.empty() && CheckServiceBase(fromSetting) == ServiceAddressFault::kNone)
        return {std::move(fromSetting), ServiceSource::kSetting};
    // The build default is also taken unchecked. When all three normalise to empty, the result is
    // an empty base with kNone.
    std::string fallback = NormaliseServiceBase(buildDefault);
    if (!fallback.empty())
        return {std::move(fallback), ServiceSource::kBuildDefault};
    return {};
}

} // namespace pelorin::web
