/*
 * Checks how a picked log row becomes a PickedRecord: a kilohertz text from a megahertz field, a
 * mode item index from the mode text, and a place and comment drawn from the chosen remark field.
 * Fields are CP932 bytes, so every fixture passes through Sj, and the place is turned back to
 * UTF-8 only to compare it. ModeItems and Row build the inputs that all MapPickedRecord tests
 * share. The parameterised suites test FrequencyKhzText and FindModeIndex on their own.
 */
#include "cp932_literal.h"
#include "hamlog/record_mapping.h"
#include "spot/spot_items.h"
#include "text/cp932_codec.h"

#include <gtest/gtest.h>
#include <vector>

namespace pelorin::hamlog {
namespace {

using testing::Sj;

// Converts each text of spot::kModeItems with Sj, so the list holds the same byte form as the mode
// fields it is matched against.
std::vector<std::string> ModeItems() {
    std::vector<std::string> items;
    for (std::string_view item : spot::kModeItems)
        items.push_back(Sj(item));
    return items;
}

// The call and code fields are padded to test trimming. Each remark carries a text from which a
// place and a comment are derived, and the full-width characters in the first remark test the
// half-width step.
RecordFields Row(std::string freq, std::string mode) {
    RecordFields f;
    f[kFieldCall] = " JA1ABC ";
    f[kFieldFreq] = std::move(freq);
    f[kFieldMode] = std::move(mode);
    f[kFieldCode] = " 1001 ";
    f[kFieldRemarks1] = Sj(" ＲＳ－１２ 道の駅 ");
    f[kFieldRemarks2] = Sj("□13埼玉県-05,NAME ＸＹＺ");
    return f;
}

// Pairs an input megahertz text with the kilohertz text expected back. PrintTo shows only the
// input in test listings.
struct FrequencyCase {
    const char* mhz;
    const char* khz;
};

void PrintTo(const FrequencyCase& c, std::ostream* os) {
    *os << '"' << c.mhz << '"';
}

class FrequencyTest : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(FrequencyTest, MegahertzToKilohertzRoundingHalfUp) {
    EXPECT_EQ(FrequencyKhzText(GetParam().mhz), GetParam().khz);
}

// 7.00325 MHz is 7003.25 kHz, which rounds half up to 7003.3. Empty or non-numeric text gives 0.0,
// and letters after the number are ignored, as the 1.9125MHz case shows.
INSTANTIATE_TEST_SUITE_P(Cases, FrequencyTest,
                         ::testing::Values(FrequencyCase{"7.0235", "7023.5"},
                                           FrequencyCase{"14.02", "14020.0"},
                                           FrequencyCase{"7.00325", "7003.3"},
                                           FrequencyCase{"", "0.0"}, FrequencyCase{"abc", "0.0"},
                                           FrequencyCase{"1.9125MHz", "1912.5"}));

// Pairs a mode text with the index FindModeIndex must return; 0 is also what no match gives.
struct ModeCase {
    const char* mode;
    int index;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << '"' << c.mode << '"';
}

class ModeMatchTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeMatchTest, WholeTextIgnoringLetterCase) {
    const std::vector<std::string> items = ModeItems();
    EXPECT_EQ(FindModeIndex(Sj(GetParam().mode), items), GetParam().index);
}

// The match is on the whole text without letter case: cw and CW both give the CW item. A prefix
// such as C, a longer text such as CWX, empty text and a mode with no item all give 0.
INSTANTIATE_TEST_SUITE_P(Cases, ModeMatchTest,
                         ::testing::Values(ModeCase{"cw", spot::kModeCw}, ModeCase{"CW", 2},
                                           ModeCase{"rtty", 5}, ModeCase{"tv stn", 12},
                                           ModeCase{"USB", 0}, ModeCase{"", 0}, ModeCase{"C", 0},
                                           ModeCase{"CWX", 0}));

// Letter-case folding must touch only single-byte letters. A double-byte character whose second
// byte looks like a letter must still compare byte for byte.
TEST(ModeMatchBytesTest, SecondBytesOfKanaAreNotFolded) {
    // ア is 83 41 and ヂ is 83 61: equal if the second byte were folded.
    const std::vector<std::string> items = {Sj("選択してください"), Sj("ヂ")};
    EXPECT_EQ(FindModeIndex(Sj("ア"), items), 0);
    EXPECT_EQ(FindModeIndex(Sj("ヂ"), items), 1);
}

TEST(MapPickedRecordTest, TakesTrimmedFieldsAndDerivesPlace) {
    const std::vector<std::string> items = ModeItems();
    // Trimmed raw texts are kept in hamlogFreqText and hamlogModeText beside the converted
    // frequency and the mode index.
    const PickedRecord p = MapPickedRecord(Row(" 7.0235 ", " cw "), RemarkChoice::kRemarks1, items);
    EXPECT_TRUE(p.taken);
    EXPECT_EQ(p.callsign, "JA1ABC");
    EXPECT_EQ(p.frequencyText, "7023.5");
    EXPECT_EQ(p.modeIndex, spot::kModeCw);
    EXPECT_EQ(p.hamlogFreqText, "7.0235");
    EXPECT_EQ(p.hamlogModeText, "cw");
    // The remark is made half-width before the rules see it.
    EXPECT_EQ(text::Cp932ToUtf8(p.qth), "東京都-12");
    EXPECT_EQ(p.comment, " ");
    EXPECT_EQ(p.outcome, RemarkOutcome::kPlaceTaken);
}

// With kRemarks2 the place and comment come from the second remark. With kNone no remark is read:
// the trimmed code field becomes the place, and the comment stays empty.
TEST(MapPickedRecordTest, RemarkChoiceSelectsTheSource) {
    const std::vector<std::string> items = ModeItems();
    const PickedRecord second =
        MapPickedRecord(Row("14.02", "SSB"), RemarkChoice::kRemarks2, items);
    EXPECT_EQ(text::Cp932ToUtf8(second.qth), "埼玉県-05");
    EXPECT_EQ(second.comment, "XYZ");
    EXPECT_EQ(second.outcome, RemarkOutcome::kPlaceTaken);

    const PickedRecord none = MapPickedRecord(Row("14.02", "SSB"), RemarkChoice::kNone, items);
    EXPECT_EQ(none.qth, "1001");
    EXPECT_EQ(none.comment, "");
    EXPECT_EQ(none.outcome, RemarkOutcome::kNone);
}

// Digital modes with no item of their own fall to item 8, and USB falls to item 1. PKTUSB, unknown
// text and empty text give 0. Each time the mode text is kept unchanged in hamlogModeText.
TEST(MapPickedRecordTest, ModeWithoutAnItemOfItsOwnTakesTheItemItBelongsTo) {
    const std::vector<std::string> items = ModeItems();
    const struct {
        const char* mode;
        int index;
    } cases[] = {{"FT8", 8}, {"ft4", 8},    {"MSK144", 8}, {"WS", 8},
                 {"USB", 1}, {"PKTUSB", 0}, {"FT8X", 0},   {"", 0}};
    for (const auto& c : cases) {
        const PickedRecord p = MapPickedRecord(Row("14.0755", c.mode), RemarkChoice::kNone, items);
        EXPECT_EQ(p.modeIndex, c.index) << c.mode;
        EXPECT_EQ(p.hamlogModeText, c.mode);
    }
    // A shorter item list than the table knows gives no item.
    const std::vector<std::string> fewItems(items.begin(), items.begin() + 3);
    // Three items end before index 8, so FT8 gives 0 instead of an index past the list.
    EXPECT_EQ(MapPickedRecord(Row("14.0755", "FT8"), RemarkChoice::kNone, fewItems).modeIndex, 0);
}

// An absent row gives a record marked not taken, with no outcome and an empty callsign.
TEST(MapPickedRecordTest, NoRowTakesNothing) {
    const std::vector<std::string> items = ModeItems();
    const PickedRecord p = MapPickedRecord(std::nullopt, RemarkChoice::kRemarks1, items);
    EXPECT_FALSE(p.taken);
    EXPECT_EQ(p.outcome, RemarkOutcome::kNone);
    EXPECT_EQ(p.callsign, "");
}

} // namespace
} // namespace pelorin::hamlog
