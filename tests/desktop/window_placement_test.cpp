/*
 * Checks that a stored window placement is kept, corrected or replaced so the window lands usably
 * on the screens present. Each PlacementCase gives a stored placement, the screen areas and the
 * frame margins, and FitWindowPlacement must return the expected placement, with kDesign as the
 * fallback. The cases show the rules: the frame must fit the screen area, the title bar must stay
 * reachable, and tiny sizes grow to the minimums. Zero, negative or off-screen values fall back to
 * kDesign. FitWindowSize gets the same size rules but leaves the position untouched.
 */
#include "settings/window_placement.h"

#include <climits>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace pelorin::settings {

// gtest finds this overload by argument-dependent lookup and uses it to print placements in
// failure messages instead of raw bytes.
void PrintTo(const WindowPlacement& p, std::ostream* out) {
    *out << "left " << p.left << " top " << p.top << " " << p.width << "x" << p.height;
}

namespace {

// The fallback placement: cases with a zero width, a negative height or a position on no screen
// expect exactly this.
const WindowPlacement kDesign{174, 66, 833, 939};
// openbox's frame; a laptop screen with a 28 pixel panel at the bottom.
const FrameMargins kOpenbox{1, 20, 1, 5};
// With kOpenbox the frame adds 1+1 across and 20+5 down, so on this screen a window caps at 1366-2
// = 1364 wide and 740-25 = 715 high; the huge and INT_MAX cases expect exactly that.
const ScreenRect kLaptop{0, 0, 1366, 740};
const ScreenRect kBig{0, 0, 1920, 1170};

// One parameter of the suite; name also becomes the generated test's name.
struct PlacementCase {
    std::string name;
    WindowPlacement stored;
    std::vector<ScreenRect> screens;
    FrameMargins frame;
    WindowPlacement expected;
};

// Prints only the case name, so a failing parameter is reported by name rather than as a dump of
// its fields.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class FitWindowPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(FitWindowPlacementTest, Fits) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(FitWindowPlacement(c.stored, kDesign, c.screens, c.frame), c.expected);
}

// Worked example, DesignAt200PercentOf1280x1024: the 640x512 screen leaves 640-2 = 638 by 512-25 =
// 487 for the window, so the design's 833x939 shrinks to that and its left moves from 174 to 0.
const PlacementCase kPlacementCases[] = {
    {"FittingValuesStayExactly", {50, 40, 900, 700}, {kLaptop}, kOpenbox, {50, 40, 900, 700}},
    {"PartlyOffTheRightWithTitleBarReachableStays",
     {1200, 100, 800, 500},
     {kLaptop},
     kOpenbox,
     {1200, 100, 800, 500}},
    {"DesignFitsABigScreenUnchanged", kDesign, {kBig}, kOpenbox, kDesign},
    {"DesignOnALaptopKeepsItsWidthAndCapsItsHeight",
     kDesign,
     {kLaptop},
     kOpenbox,
     {174, 0, 833, 740 - 25}},
    {"DesignOn1024x600", kDesign, {{0, 0, 1024, 600}}, kOpenbox, {174, 0, 833, 575}},
    {"DesignAt200PercentOf1280x1024TakesTheWholeWidth",
     kDesign,
     {{0, 0, 640, 512}},
     kOpenbox,
     {0, 0, 638, 487}},
    {"HugeSizeIsCappedAndMovedIn",
     {25, 25, 99999999, 99999999},
     {kLaptop},
     kOpenbox,
     {0, 0, 1364, 715}},
    {"LargestIntegersDoNotOverflow",
     {25, 25, INT_MAX, INT_MAX},
     {kLaptop},
     kOpenbox,
     {0, 0, 1364, 715}},
    {"ZeroWidthGivesTheDesignPlacement", {25, 25, 0, 700}, {kBig}, kOpenbox, kDesign},
    {"NegativeHeightGivesTheDesignPlacement", {25, 25, 800, -5}, {kBig}, kOpenbox, kDesign},
    {"OffEveryScreenGivesTheDesignPlacement",
     {99999999, 99999999, 800, 600},
     {kBig},
     kOpenbox,
     kDesign},
    {"LargestPositionGivesTheDesignPlacement",
     {INT_MAX, INT_MAX, 800, 600},
     {kBig},
     kOpenbox,
     kDesign},
    {"TinySizeGrowsToTheMinimum",
     {100, 100, 10, 10},
     {kLaptop},
     kOpenbox,
     {100, 100, kMinimumWindowWidth, kMinimumWindowHeight}},
    {"TitleBarAboveTheScreenComesDown", {-3, -30, 700, 500}, {kLaptop}, kOpenbox, {0, 0, 700, 500}},
    {"TitleBarUnderABottomPanelComesUp",
     {300, 735, 700, 500},
     {kLaptop},
     kOpenbox,
     {300, 740 - 525, 700, 500}},
    {"TitleBarBarelyOnTheLeftEdgeComesIn",
     {-690, 100, 700, 500},
     {kLaptop},
     kOpenbox,
     {0, 100, 700, 500}},
    {"OnTheSecondScreenStays",
     {1500, 100, 900, 700},
     {kLaptop, {1366, 0, 1280, 1024}},
     kOpenbox,
     {1500, 100, 900, 700}},
    {"TooBigForTheSmallerScreenItIsOnIsCapped",
     {50, 10, 1000, 1000},
     {kLaptop, {1366, 0, 1920, 1200}},
     kOpenbox,
     {50, 0, 1000, 715}},
    {"ScreenGoneGivesTheDesignOnTheOneLeft",
     {2000, 100, 900, 700},
     {kLaptop},
     kOpenbox,
     {174, 0, 833, 715}},
    {"ScreenWithAnOffsetArea",
     kDesign,
     {{0, 32, 1366, 736}},
     FrameMargins{3, 30, 3, 3},
     {174, 32, 833, 736 - 33}},
    {"UnknownFrameStillFitsTheWindowArea",
     {25, 25, 99999999, 833},
     {kLaptop},
     FrameMargins{},
     {0, 0, 1366, 740}},
    {"NoScreensLeavesItAlone", {5, 5, 0, 0}, {}, kOpenbox, {5, 5, 0, 0}},
    {"DesignPositionOnNoScreenUsesTheFirst",
     {-5000, 0, 0, 0},
     {{-3000, -2000, 1280, 1024}},
     kOpenbox,
     {-3000, -2000, 833, 939}},
};

// The generator turns each case's name into the test's suffix, so names must be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Placements, FitWindowPlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& param) { return param.param.name; });

// FitWindowSize keeps the stored position whatever it is; only the size is capped, grown or
// replaced with the design size.
TEST(FitWindowSize, SizeOnlyLeavesThePositionAsRead) {
    struct Case {
        const char* name;
        WindowPlacement stored;
        WindowPlacement expected;
    };
    // Frame of 3 on each side and 30 at the top: on 1280x1024 the huge case caps at 1280-6 = 1274
    // by 1024-33 = 991.
    const FrameMargins wayland{3, 30, 3, 3};
    const ScreenRect output{0, 0, 1280, 1024};
    const Case cases[] = {
        {"fits", {123, 45, 700, 500}, {123, 45, 700, 500}},
        {"huge", {-30, -3, 99999999, 99999999}, {-30, -3, 1274, 991}},
        {"zero", {99999999, 7, 0, 500}, {99999999, 7, 833, 939}},
        {"tiny", {1, 2, 3, 4}, {1, 2, kMinimumWindowWidth, kMinimumWindowHeight}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitWindowSize(c.stored, kDesign, output, wayland), c.expected) << c.name;
}

} // namespace
} // namespace pelorin::settings
