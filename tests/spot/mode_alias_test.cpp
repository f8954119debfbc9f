/*
 * Checks that ModeIndexFor maps a mode name, in any letter case, to an index into kModeItems whose
 * text is the expected item. Several names fold onto one item, such as USB and LSB onto SSB, or
 * the digital modes onto WS. Packet modes, partial or lengthened names and the empty string give
 * no index.
 */
#include "spot/mode_alias.h"
#include "spot/spot_items.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace pelorin::spot {
namespace {

struct AliasCase {
    const char* name;
    // Nothing means ModeIndexFor must return no index for the name.
    std::optional<std::string_view> item; // the mode list's text, or none
};

// Test listings show the case's name, not its bytes.
void PrintTo(const AliasCase& c, std::ostream* out) {
    *out << c.name;
}

class ModeAliasTest : public testing::TestWithParam<AliasCase> {};

TEST_P(ModeAliasTest, GivesTheModeListItem) {
    const std::optional<int> index = ModeIndexFor(GetParam().name);
    if (!GetParam().item) {
        EXPECT_FALSE(index.has_value());
        return;
    }
    ASSERT_TRUE(index.has_value());
    // at() throws for an index beyond kModeItems, so a bad index fails the test instead of reading
    // past the end.
    EXPECT_EQ(kModeItems.at(static_cast<std::size_t>(*index)), *GetParam().item);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, ModeAliasTest, testing::Values(
    AliasCase{"USB", "SSB"}, AliasCase{"LSB", "SSB"}, AliasCase{"usb", "SSB"},
    AliasCase{"CW", "CW"}, AliasCase{"CWR", "CW"},
    AliasCase{"FM", "FM"}, AliasCase{"FMN", "FM"}, AliasCase{"WFM", "FM"},
    AliasCase{"AM", "AM"}, AliasCase{"AMN", "AM"}, AliasCase{"SAM", "AM"},
    AliasCase{"AMS", "AM"}, AliasCase{"SAL", "AM"}, AliasCase{"SAH", "AM"},
    AliasCase{"RTTY", "RTTY"}, AliasCase{"RTTYR", "RTTY"},
    AliasCase{"FT8", "WS"}, AliasCase{"ft4", "WS"}, AliasCase{"JT65", "WS"}, AliasCase{"JT9", "WS"},
    AliasCase{"JT4", "WS"}, AliasCase{"Q65", "WS"}, AliasCase{"MSK144", "WS"},
    AliasCase{"FST4", "WS"}, AliasCase{"FST4W", "WS"}, AliasCase{"WSPR", "WS"},
    AliasCase{"PKTUSB", std::nullopt}, AliasCase{"PKTLSB", std::nullopt},
    AliasCase{"PKTFM", std::nullopt}, AliasCase{"", std::nullopt}, AliasCase{"FT", std::nullopt},
    AliasCase{"FT88", std::nullopt}, AliasCase{"XYZ", std::nullopt}),
    [](const testing::TestParamInfo<AliasCase>& param) {
        // An empty name becomes "Empty", and the index suffix makes every generated test name
        // unique.
        std::string name = param.param.name[0] ? param.param.name : "Empty";
        return name + "_" + std::to_string(param.index);
    });
// clang-format on

} // namespace
} // namespace pelorin::spot
