/*
 * Tests FindDuplicate, which searches earlier PostedSpot records for the same station on the same
 * band, posted within a window of minutes before now. It also tests BandOf, which names the band
 * of a frequency, and DuplicateWarning, which builds the message. Each parameterized case changes
 * one thing from an identical post, so it tests a single edge: window limits, clock skew, callsign
 * suffixes, band edges, a refused post. A match gives the whole minutes since the post and a
 * pointer into the caller's vector.
 */
#include "spot/duplicate.h"

#include <gtest/gtest.h>
#include <ostream>

namespace pelorin::spot {
namespace {

// A fixed instant makes every post's age exact, since posts are built as offsets before it.
constexpr std::int64_t kNow = 1797249600; // 2026-12-14T12:00:00Z

PostedSpot Post(const char* call, const char* khz, std::int64_t secondsAgo,
                std::optional<int> status = std::nullopt) {
    // Only time, callsign, frequency, mode and status vary; a status of nothing means the result
    // of the post is not known.
    return {kNow - secondsAgo, call, khz, "", "CW", "", "", status};
}

struct DuplicateCase {
    const char* name;
    PostedSpot earlier;
    const char* call;
    const char* khz;
    int windowMinutes;
    std::optional<std::int64_t> minutesAgo; // nothing: no warning
};

// Test listings show the case's name, not its bytes.
void PrintTo(const DuplicateCase& c, std::ostream* out) {
    *out << c.name;
}

class DuplicateRule : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateRule, WarnsOnlyForTheSameStationOnTheSameBandWithinTheWindow) {
    const DuplicateCase& c = GetParam();
    const std::vector<PostedSpot> posts{c.earlier};
    const auto found = FindDuplicate(posts, c.call, c.khz, kNow, c.windowMinutes);
    // The two must agree first, so the dereference below only happens when a warning is expected.
    ASSERT_EQ(found.has_value(), c.minutesAgo.has_value());
    if (found) {
        EXPECT_EQ(found->minutesAgo, *c.minutesAgo);
        // found->post points into posts, so the vector must outlive the result.
        EXPECT_EQ(found->post, &posts[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, DuplicateRule,
    ::testing::Values(
        DuplicateCase{"SameSpotJustNow", Post("JA1ABC", "7012", 0), "JA1ABC", "7012", 10, 0},
        DuplicateCase{"ExactlyAtTheWindow", Post("JA1ABC", "7012", 600), "JA1ABC", "7012", 10, 10},
        DuplicateCase{"OneSecondPastTheWindow", Post("JA1ABC", "7012", 601), "JA1ABC", "7012", 10,
                      std::nullopt},
        DuplicateCase{"MinutesAreRoundedDown", Post("JA1ABC", "7012", 239), "JA1ABC", "7012", 10,
                      3},
        DuplicateCase{"ClockSetBackAMinute", Post("JA1ABC", "7012", -60), "JA1ABC", "7012", 10, 0},
        DuplicateCase{"ClockSetBackAnHour", Post("JA1ABC", "7012", -3600), "JA1ABC", "7012", 10,
                      std::nullopt},
        DuplicateCase{"WindowZeroIsOff", Post("JA1ABC", "7012", 0), "JA1ABC", "7012", 0,
                      std::nullopt},
        DuplicateCase{"NegativeWindowIsOff", Post("JA1ABC", "7012", 0), "JA1ABC", "7012", -5,
                      std::nullopt},
        DuplicateCase{"PortableSuffixIsTheSameStation", Post("JA1ABC/P", "7012", 60), "JA1ABC",
                      "7012", 10, 1},
        DuplicateCase{"AreaSuffixBothWays", Post("JA1ABC", "7012", 60), " ja1abc/1 ", "7012", 10,
                      1},
        DuplicateCase{"AnotherStation", Post("JA1ABD", "7012", 60), "JA1ABC", "7012", 10,
                      std::nullopt},
        DuplicateCase{"LongerCallIsAnotherStation", Post("JA1ABCD", "7012", 60), "JA1ABC", "7012",
                      10, std::nullopt},
        DuplicateCase{"BandLowerEdgeAndUpperEdge", Post("JA1ABC", "7000", 60), "JA1ABC", "7200", 10,
                      1},
        DuplicateCase{"AboveTheBandEdge", Post("JA1ABC", "7200", 60), "JA1ABC", "7200.1", 10,
                      std::nullopt},
        DuplicateCase{"NeighbourBand", Post("JA1ABC", "7012", 60), "JA1ABC", "10120", 10,
                      std::nullopt},
        DuplicateCase{"SegmentsOfThe3_5MHzBand", Post("JA1ABC", "3575", 60), "JA1ABC", "3599", 10,
                      1},
        DuplicateCase{"3_5And3_8MHzAreTwoBands", Post("JA1ABC", "3687", 60), "JA1ABC", "3702", 10,
                      std::nullopt},
        DuplicateCase{"1_8And1_9MHzAreTwoBands", Post("JA1ABC", "1825", 60), "JA1ABC", "1910", 10,
                      std::nullopt},
        DuplicateCase{"OutsideEveryBand", Post("JA1ABC", "7300", 60), "JA1ABC", "7300", 10,
                      std::nullopt},
        DuplicateCase{"RefusedPostDoesNotCount", Post("JA1ABC", "7012", 60, 500), "JA1ABC", "7012",
                      10, std::nullopt},
        DuplicateCase{"AcceptedPostCounts", Post("JA1ABC", "7012", 60, 200), "JA1ABC", "7012", 10,
                      1},
        DuplicateCase{"EmptyCallsign", Post("", "7012", 60), "", "7012", 10, std::nullopt}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(DuplicateRule, NamesTheLatestOfSeveralPosts) {
    // The posts are 7 minutes, 2 minutes and 30 seconds old; 14012 is on another band, so the
    // newest on 7030's band is the one at 120 seconds, 2 minutes ago.
    const std::vector<PostedSpot> posts{Post("JA1ABC", "7012", 420), Post("JA1ABC", "7020", 120),
                                        Post("JA1ABC", "14012", 30)};
    const auto found = FindDuplicate(posts, "JA1ABC", "7030", kNow, 10);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->post, &posts[1]);
    // The call is trimmed in the message, and the band is named as BandOf names it.
    EXPECT_EQ(DuplicateWarning(" JA1ABC ", *found), "JA1ABC は 2 分前に 7 MHz 帯で投稿済みです");
}

TEST(DuplicateRule, EveryRowOfTheBandTableHasABand) {
    // One frequency for each row of the band table, paired with the name BandOf must give it.
    const std::pair<const char*, const char*> rows[] = {
        {"135.7", "135 kHz"},    {"1810", "1.8 MHz"},      {"1912.5", "1.9 MHz"},
        {"3805", "3.8 MHz"},     {"10150", "10 MHz"},      {"14350", "14 MHz"},
        {"18068", "18 MHz"},     {"21450", "21 MHz"},      {"24990", "24 MHz"},
        {"29700", "28 MHz"},     {"54000", "50 MHz"},      {"145000", "144 MHz"},
        {"433000", "430 MHz"},   {"1295000", "1200 MHz"},  {"2400000", "2400 MHz"},
        {"5760000", "5600 MHz"}, {"10250000", "10.1 GHz"}, {"10450000", "10.4 GHz"},
    };
    for (const auto& [khz, band] : rows)
        EXPECT_EQ(BandOf(khz), band) << khz;
    // Empty text has no band.
    EXPECT_EQ(BandOf(""), std::nullopt);
}

} // namespace
} // namespace pelorin::spot
