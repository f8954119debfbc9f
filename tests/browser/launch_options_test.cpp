/*
 * Checks that ReadLaunchOptions finds the --service address and the textout dump switch wherever
 * they stand in the argument list, using a table of argument lists, each with the service base and
 * dump flag it should give.
 */
#include "app/launch_options.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::app {
namespace {

TEST(ReadLaunchOptions, ServiceAndDumpSwitchAnywhere) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> base;
        bool dump;
    };
    const std::optional<std::string> kNone;
    const Case cases[] = {
        {{"/opt/pelorin/pelorin"}, kNone, false},
        {{"pelorin", "--service", "http://kumovi.example.jp"}, "http://kumovi.example.jp", false},
        {{"pelorin", "--service=http://10.0.0.2:8080/"}, "http://10.0.0.2:8080", false},
        {{"pelorin", "/TextOut", "--service", "http://a.example"}, "http://a.example", true},
        {{"pelorin", "--service", "http://a.example", "x", "/textout"}, "http://a.example", true},
        {{"/textout"}, kNone, true},
        {{"pelorin", "-textout", "/textout2"}, kNone, false},
        {{"pelorin", "--service"}, kNone, false}, // no address follows
        {{"pelorin", "--service="}, kNone, false},
        {{"pelorin", "--service", "localhost:8632/"}, "http://localhost:8632", false},
        {{"pelorin", "--service", "https://kumovi.example.jp"}, "https://kumovi.example.jp", false},
    };
    for (const Case& c : cases) {
        const LaunchOptions options = ReadLaunchOptions(c.arguments);
        // The cases have no names, so the last argument labels a failing case.
        EXPECT_EQ(options.serviceBase, c.base) << c.arguments.back();
        EXPECT_EQ(options.dumpPages, c.dump) << c.arguments.back();
    }
}

} // namespace
} // namespace pelorin::app
