#include "web/service_address.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace pelorin::web {
namespace {

struct AddressCase {
    const char* name;
    const char* address;
    ServiceAddressFault fault;
};

// Test listings show the case's name, not its bytes.
void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.name;
}

class CheckServiceBaseTest : public testing::TestWithParam<AddressCase> {};

// One slash after the host is accepted but two count as a path; user info before @ is reported as
// kPath, a missing host before a port as kHost, and an empty port as kPort.
TEST_P(CheckServiceBaseTest, TakesOnlyASchemeAHostAndAPort) {
    EXPECT_EQ(CheckServiceBase(GetParam().address), GetParam().fault) << GetParam().address;
}

using F = ServiceAddressFault;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Addresses, CheckServiceBaseTest, testing::Values(
    AddressCase{"PlainHttp", "http://kumovi.example.jp", F::kNone},
    AddressCase{"Https", "https://kumovi.example.jp", F::kNone},
    AddressCase{"UpperCaseScheme", "HTTPS://Kumovi.Example.JP", F::kNone},
    AddressCase{"WithPort", "http://127.0.0.1:8631", F::kNone},
    AddressCase{"OneSlash", "http://kumovi.example.jp/", F::kNone},
    AddressCase{"Ipv6", "http://[::1]:8631", F::kNone},
    AddressCase{"Ftp", "ftp://kumovi.example.jp", F::kScheme},
    AddressCase{"NoScheme", "kumovi.example.jp", F::kScheme},
    AddressCase{"JavaScript", "javascript:alert(1)", F::kScheme},
    AddressCase{"File", "file:///etc/passwd", F::kScheme},
    AddressCase{"NoHost", "http://", F::kHost},
    AddressCase{"PortOnly", "http://:8631", F::kHost},
    AddressCase{"Blank", "http://kumovi example", F::kHost},
    AddressCase{"Unclosed", "http://[::1", F::kHost},
    AddressCase{"DoubleDot", "http://kumovi..example", F::kHost},
    AddressCase{"PortZero", "http://kumovi.example:0", F::kPort},
    AddressCase{"PortTooLarge", "http://kumovi.example:65536", F::kPort},
    AddressCase{"PortText", "http://kumovi.example:http", F::kPort},
    AddressCase{"EmptyPort", "http://kumovi.example:", F::kPort},
    AddressCase{"Path", "http://kumovi.example/kumovi/submit.asp", F::kPath},
    AddressCase{"Query", "http://kumovi.example?x=1", F::kPath},
    AddressCase{"Fragment", "http://kumovi.example#top", F::kPath},
    AddressCase{"UserName", "http://user:pw@kumovi.example", F::kPath},
    AddressCase{"TwoSlashes", "http://kumovi.example//", F::kPath}),
    [](const testing::TestParamInfo<AddressCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST(NormaliseServiceBaseTest, AddsHttpAndDropsTrailingSlashes) {
    EXPECT_EQ(NormaliseServiceBase("localhost:8632/"), "http://localhost:8632");
    EXPECT_EQ(NormaliseServiceBase("  https://kumovi.example.jp//  "), "https://kumovi.example.jp");
    EXPECT_EQ(NormaliseServiceBase(""), "");
    EXPECT_EQ(NormaliseServiceBase("   "), "");
}

TEST(ChooseServiceBaseTest, CommandLineThenSettingThenBuildDefault) {
    struct Case {
        const char* what;
        std::optional<std::string> commandLine;
        std::string setting;
        std::string buildDefault;
        std::string base;
        ServiceSource source;
    };
    // The first row uses the command line while all three are set, and a bare host there is
    // normalised. "set.example/a/b" has a path, so the build default is used. With all three empty
    // the base is empty and the source is kNone.
    const Case cases[] = {
        {"all three", "http://cmd.example", "http://set.example", "http://def.example",
         "http://cmd.example", ServiceSource::kCommandLine},
        {"bare host on the command line", "cmd.example:81", "http://set.example", "",
         "http://cmd.example:81", ServiceSource::kCommandLine},
        {"empty command line", "", "http://set.example/", "http://def.example",
         "http://set.example", ServiceSource::kSetting},
        {"no command line", std::nullopt, "https://set.example", "http://def.example",
         "https://set.example", ServiceSource::kSetting},
        {"setting edited into a path", std::nullopt, "http://set.example/a/b", "http://def.example",
         "http://def.example", ServiceSource::kBuildDefault},
        {"no setting", std::nullopt, "", "http://127.0.0.1:8631", "http://127.0.0.1:8631",
         ServiceSource::kBuildDefault},
        {"packaged build, nothing set", std::nullopt, "", "", "", ServiceSource::kNone},
    };
    for (const Case& c : cases) {
        const ServiceChoice choice = ChooseServiceBase(c.commandLine, c.setting, c.buildDefault);
        EXPECT_EQ(choice.base, c.base) << c.what;
        EXPECT_EQ(choice.source, c.source) << c.what;
    }
}

} // namespace
} // namespace pelorin::web
