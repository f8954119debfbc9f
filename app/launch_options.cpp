/*
 * Reads the start options from the argument list in one pass, skipping the program path at index
 * 0.
 */
#include "app/launch_options.h"

#include "web/page_dump.h"
#include "web/service_address.h"

#include <string_view>

namespace pelorin::app {

LaunchOptions ReadLaunchOptions(std::span<const std::string> arguments) {
    constexpr std::string_view kService = "--service";
    LaunchOptions options;
    std::string_view given;
    // A later --service overrides an earlier one; a bare "--service" as the last argument is
    // ignored.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--reset-window")
            options.resetWindow = true;
        else if (argument == kService && i + 1 < arguments.size())
            given = arguments[++i];
        else if (argument.starts_with(kService) && argument.size() > kService.size() &&
                 argument[kService.size()] == '=')
            given = argument.substr(kService.size() + 1);
    }
    // An empty address would load nothing at all: the setting holds then.
    std::string base = web::NormaliseServiceBase(given);
    // Normalising is left to web::NormaliseServiceBase; an empty result leaves serviceBase unset.
    if (!base.empty())
        options.serviceBase = std::move(base);
    // The page-dump reader is given the whole list, program path included.
    options.dumpPages = web::PageDumpRequested(arguments);
    return options;
}

} // namespace pelorin::app
