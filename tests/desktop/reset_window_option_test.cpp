/*
 * Checks that ReadLaunchOptions sets resetWindow only for the exact --reset-window argument,
 * wherever it stands among the others, and that a --service value before it still reaches
 * serviceBase.
 */
#include "app/launch_options.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::app {
namespace {

TEST(ReadLaunchOptions, ResetWindowAnywhereBesideTheOthers) {
    struct Case {
        std::vector<std::string> arguments;
        bool reset;
        std::optional<std::string> base;
    };
    const Case cases[] = {
        {{"pelorin"}, false, std::nullopt},
        {{"pelorin", "--reset-window"}, true, std::nullopt},
        {{"pelorin", "--service", "http://s", "--reset-window", "/textout"}, true, "http://s"},
        {{"pelorin", "--reset-window=1"}, false, std::nullopt},
        {{"pelorin", "--reset"}, false, std::nullopt},
    };
    // Each case's last argument labels a failure, so a mismatch shows which argument list produced
    // it.
    for (const Case& c : cases) {
        const LaunchOptions options = ReadLaunchOptions(c.arguments);
        EXPECT_EQ(options.resetWindow, c.reset) << c.arguments.back();
        EXPECT_EQ(options.serviceBase, c.base) << c.arguments.back();
    }
}

} // namespace
} // namespace pelorin::app
