/*
 * Checks the text shown for a frequency in hertz, and WholeHertz. The text is kilohertz with one
 * decimal, rounded half up at 50 Hz. WholeHertz turns a rig's floating value into a whole count of
 * hertz, or into nothing. The cases cover carries into the next kilohertz and megahertz, and the
 * largest 64-bit value.
 */
#include "rig/frequency_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace pelorin::rig {
namespace {

struct KilohertzCase {
    const char* name;
    std::uint64_t hz;
    const char* text;
};

// Test listings show the case's name, not its bytes.
void PrintTo(const KilohertzCase& c, std::ostream* out) {
    *out << c.name;
}

class KilohertzTextTest : public testing::TestWithParam<KilohertzCase> {};

// 7012550 Hz is 7012.55 kHz and rounds up to 7012.6, and 7999950 Hz carries into 8000.0. The
// largest value, 18446744073709551615 Hz, ends in .615 kHz and so gives .6.
TEST_P(KilohertzTextTest, RoundsHalfUpAtFiftyHertz) {
    EXPECT_EQ(KilohertzText(GetParam().hz), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edges, KilohertzTextTest, testing::Values(
    KilohertzCase{"Exact", 7012500, "7012.5"},
    KilohertzCase{"JustBelowHalf", 7012549, "7012.5"},
    KilohertzCase{"Half", 7012550, "7012.6"},
    KilohertzCase{"JustAboveHalf", 7012551, "7012.6"},
    KilohertzCase{"HalfCarriesIntoTheKilohertz", 7012950, "7013.0"},
    KilohertzCase{"HalfCarriesIntoTheMegahertz", 7999950, "8000.0"},
    KilohertzCase{"JustBelowHalfStaysBelowTheMegahertz", 7999949, "7999.9"},
    KilohertzCase{"Ft8Dial", 14074000, "14074.0"},
    KilohertzCase{"Microwave", 10368100000, "10368100.0"},
    KilohertzCase{"BelowHalfOfATenth", 49, "0.0"},
    KilohertzCase{"HalfOfATenth", 50, "0.1"},
    KilohertzCase{"Largest", std::numeric_limits<std::uint64_t>::max(),
                  "18446744073709551.6"}),
    [](const testing::TestParamInfo<KilohertzCase>& param) { return param.param.name; });
// clang-format on

TEST(WholeHertzTest, RoundsTheRigsValueAndRefusesWhatNoRigIsOn) {
    // Values round to the nearest hertz. Zero, negatives, NaN, infinity and anything above 1e12
    // give no value, while 1e12 itself is accepted.
    EXPECT_EQ(WholeHertz(7012550.0), 7012550u);
    EXPECT_EQ(WholeHertz(7012549.6), 7012550u); // not truncated to ...549
    EXPECT_EQ(WholeHertz(1e12), 1000000000000u);
    EXPECT_FALSE(WholeHertz(0.0));
    EXPECT_FALSE(WholeHertz(-7012500.0));
    EXPECT_FALSE(WholeHertz(1.1e12));
    EXPECT_FALSE(WholeHertz(std::nan("")));
    EXPECT_FALSE(WholeHertz(std::numeric_limits<double>::infinity()));
}

} // namespace
} // namespace pelorin::rig
