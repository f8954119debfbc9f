#include "app/launch_options.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pelorin::app {
namespace {

TEST(ReadLaunchOptions, ResetWindowAnywhereBesideTheOthers) {
    struct Case {
        std::vector<std::string> arguments;
        bool reset;
        std::string base;
    };
    const Case cases[] = {
        {{"pelorin"}, false, "http://d"},
        {{"pelorin", "--reset-window"}, true, "http://d"},
        {{"pelorin", "--service", "http://s", "--reset-window", "/textout"}, true, "http://s"},
        {{"pelorin", "--reset-window=1"}, false, "http://d"},
        {{"pelorin", "--reset"}, false, "http://d"},
    };
    for (const Case& c : cases) {
        const LaunchOptions options = ReadLaunchOptions(c.arguments, "http://d");
        EXPECT_EQ(options.resetWindow, c.reset) << c.arguments.back();
        EXPECT_EQ(options.serviceBase, c.base) << c.arguments.back();
    }
}

} // namespace
} // namespace pelorin::app
