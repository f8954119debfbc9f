/*
 * Builds the line naming the service from a base address by cutting the authority out of the text
 * by hand, and flags a loopback host.
 */
#include "web/qt/service_host.h"

namespace pelorin::browser {
namespace {

// "host:port" or "[v6]:port" from "scheme://host:port/path?query".
std::string_view Authority(std::string_view base) {
    if (const std::size_t scheme = base.find("://"); scheme != std::string_view::npos)
        base.remove_prefix(scheme + 3);
    const std::size_t end = base.find_first_of("/?#");
    base = base.substr(0, end);
    if (const std::size_t at = base.rfind('@'); at != std::string_view::npos)
        base.remove_prefix(at + 1); // never show credentials
    return base;
}

std::string_view HostOf(std::string_view authority) {
    if (authority.starts_with('['))
        return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

bool IsLoopback(std::string_view host) {
    std::string lower(host);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // Case is ignored. "127." covers every dotted 127 address, and "[::1]" is the only IPv6 form
    // matched.
    return lower == "localhost" || lower.ends_with(".localhost") || lower.starts_with("127.") ||
           lower == "[::1]";
}

} // namespace

std::string DescribeServiceHost(std::string_view base) {
    const std::string_view authority = Authority(base);
    if (authority.empty())
        return "投稿先: 未設定";
    std::string line = "投稿先: " + std::string(authority);
    if (IsLoopback(HostOf(authority)))
        line += " (このパソコン内のサービス: Kumovi 本体ではありません)";
    return line;
}

} // namespace pelorin::browser
