/*
 * Tests the tab-separated record of posted spots. It covers FormatRecordLine and ParseRecordLine
 * for one line, ParseRecord for a whole text with its header, the UTC time helpers and the style
 * and mode text helpers. It also covers PostRecordFile, which appends lines to a file and can
 * later fill in the status of one line. Round-trip cases put tabs, line breaks and backslashes
 * into fields to show that escaping keeps each post on one line. Damaged lines are counted and
 * skipped while the rest still reads, and the file tests compare the raw bytes on disk.
 */
#include "spot/post_record.h"
#include "spot/post_record_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin::spot {
namespace {

namespace fs = std::filesystem;

// A fixed time gives FormatRecordLine a known text to compare with.
constexpr std::int64_t kNoon = 1797249600; // 2026-12-14T12:00:00Z

PostedSpot Sample() {
    // The fields are time, callsign, frequency, style, mode, QTH, comment and status; a status of
    // nothing is written as "---".
    return {kNoon, "JA1ABC/1", "7012.5", "移動運用", "CW", "東京都港区", "599 TNX", std::nullopt};
}

struct RoundTripCase {
    const char* name;
    PostedSpot spot;
};

// Test listings show the case's name, not its bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RecordRoundTrip, LineReadsBackAsWritten) {
    const PostedSpot& spot = GetParam().spot;
    const std::string line = FormatRecordLine(spot);
    // A line ends in exactly one LF, and its eight fields give seven tabs, so tabs and line breaks
    // inside fields must be escaped.
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line only";
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7);
    // The trailing LF is cut off, since ParseRecordLine takes a single line without its end.
    EXPECT_EQ(ParseRecordLine(std::string_view(line).substr(0, line.size() - 1)), spot);
    // The same line twice after the header shows that lines are parsed one by one and equal posts
    // are both kept.
    const RecordText read = ParseRecord(std::string(RecordHeader()) + line + line);
    EXPECT_EQ(read.damagedLines, 0u);
    EXPECT_EQ(read.posts, (std::vector<PostedSpot>{spot, spot}));
}

// A pointer to a string member lets one helper change any text field of Sample.
PostedSpot With(std::string PostedSpot::*field, std::string value) {
    PostedSpot spot = Sample();
    spot.*field = std::move(value);
    return spot;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RecordRoundTrip,
    ::testing::Values(
        RoundTripCase{"Plain", Sample()},
        RoundTripCase{"TabInComment", With(&PostedSpot::comment, "599\tTNX")},
        RoundTripCase{"LineFeedInComment", With(&PostedSpot::comment, "first\nsecond")},
        RoundTripCase{"CarriageReturnInQth", With(&PostedSpot::qth, "港区\r\n")},
        RoundTripCase{"BackslashesAndEscapeLookalikes", With(&PostedSpot::comment, "a\\tb\\\\n\\")},
        RoundTripCase{"EmptyFields", PostedSpot{0, "", "", "", "", "", "", std::nullopt}},
        RoundTripCase{"KnownStatus",
                      [] {
                          PostedSpot s = Sample();
                          s.httpStatus = 200;
                          return s;
                      }()},
        RoundTripCase{"LeapDay",
                      [] {
                          PostedSpot s = Sample();
                          s.utcSeconds = 1709251199; // 2024-02-29T23:59:59Z
                          return s;
                      }()}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(RecordFormat, HeaderAndTimeAreReadableText) {
    EXPECT_EQ(RecordHeader(),
              "time_utc\tcallsign\tfrequency_khz\tstyle\tmode\tqth\tcomment\tstatus\n");
    EXPECT_EQ(FormatRecordLine(Sample()),
              "2026-12-14T12:00:00Z\tJA1ABC/1\t7012.5\t移動運用\tCW\t東京都港区\t599 TNX\t---\n");
    EXPECT_EQ(FormatUtc(1709251199), "2024-02-29T23:59:59Z");
    // FormatUtc and ParseUtc give each other's input back for a time at the end of a leap day.
    EXPECT_EQ(ParseUtc("2024-02-29T23:59:59Z"), 1709251199);
}

struct DamagedCase {
    const char* name;
    const char* line;
};

// Test listings show the case's name, not its bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedLine : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedLine, IsSkippedAndTheRestIsRead) {
    const std::string good = FormatRecordLine(Sample());
    // The damaged line sits between two good ones, so reading must carry on after it.
    const std::string text = std::string(RecordHeader()) + good + GetParam().line + "\n" + good;
    const RecordText read = ParseRecord(text);
    EXPECT_EQ(read.damagedLines, 1u);
    EXPECT_EQ(read.posts, (std::vector<PostedSpot>{Sample(), Sample()}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedLine,
    ::testing::Values(
        DamagedCase{"TooFewFields", "2026-12-14T12:00:00Z\tJA1ABC\t7012\t\tCW\t\t---"},
        DamagedCase{"TooManyFields", "2026-12-14T12:00:00Z\tJA1ABC\t7012\t\tCW\t\t\t\t---"},
        DamagedCase{"CutShortByACrash", "2026-12-14T12:00:00Z\tJA1ABC\t7012\t\tCW\t\t5"},
        DamagedCase{"BadTime", "2026-12-14 12:00:00\tJA1ABC\t7012\t\tCW\t\t\t---"},
        DamagedCase{"ImpossibleDate", "2026-02-30T12:00:00Z\tJA1ABC\t7012\t\tCW\t\t\t---"},
        DamagedCase{"UnknownEscape", "2026-12-14T12:00:00Z\tJA1ABC\t7012\t\tCW\t\t\\x\t---"},
        DamagedCase{"LoneBackslashAtEnd", "2026-12-14T12:00:00Z\tJA1ABC\t7012\t\tCW\t\t\\\t---"},
        DamagedCase{"StatusNotANumber", "2026-12-14T12:00:00Z\tJA1ABC\t7012\t\tCW\t\t\tOK!"},
        DamagedCase{"StatusTooShort", "2026-12-14T12:00:00Z\tJA1ABC\t7012\t\tCW\t\t\t20"},
        DamagedCase{"Garbage", "\x01\x02 not a record"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(RecordFormat, ReadsCrLfLinesALastLineWithoutLineFeedAndARepeatedHeader) {
    std::string line = FormatRecordLine(Sample());
    // The LF is removed so the last line of the text has none.
    line.pop_back();
    // A header line in the middle of the text is skipped as a header and not counted as damage.
    const std::string text =
        std::string(RecordHeader()) + line + "\r\n" + std::string(RecordHeader()) + line;
    const RecordText read = ParseRecord(text);
    EXPECT_EQ(read.damagedLines, 0u);
    EXPECT_EQ(read.posts.size(), 2u);
}

TEST(RecordFormat, StyleAndModeAreKeptAsTheirItemTexts) {
    // An index is turned into its item's text; "0" gives an empty style, and an unknown index is
    // kept as it is written.
    EXPECT_EQ(StyleText("5"), "移動運用");
    EXPECT_EQ(StyleText("0"), "");
    EXPECT_EQ(StyleText("99"), "99");
    EXPECT_EQ(ModeText("2"), "CW");
    EXPECT_EQ(ModeText("FT8"), "FT8");
    EXPECT_EQ(StyleIndexOf("移動運用"), 5);
    EXPECT_EQ(ModeIndexOf("CW"), 2);
    // A mode text that is not an item, or an empty one, gives index 0.
    EXPECT_EQ(ModeIndexOf("FT8"), 0);
    EXPECT_EQ(ModeIndexOf(""), 0);
}

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("pelorin_record_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Text() const {
        // Binary mode reads the bytes exactly as they are, with no translation of line ends.
        std::ifstream in(dir_ / kRecordFileName, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

TEST_F(RecordFileTest, NewFileGetsHeaderOwnerOnlyModeAndOneLinePerPost) {
    PostRecordFile file(dir_ / kRecordFileName);
    // Reading a file that does not exist yet gives no posts.
    EXPECT_TRUE(file.Read().posts.empty());
    std::string error;
    // Append returns a place that SetStatus takes later, and on failure it puts a reason into
    // error.
    ASSERT_TRUE(file.Append(Sample(), error)) << error;
    PostedSpot second = Sample();
    second.callsign = "JA2XYZ";
    ASSERT_TRUE(file.Append(second, error)) << error;

    EXPECT_EQ(Text(),
              std::string(RecordHeader()) + FormatRecordLine(Sample()) + FormatRecordLine(second));
    struct stat info {};
    ASSERT_EQ(::stat((dir_ / kRecordFileName).c_str(), &info), 0);
    // The new file is created readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(file.Read().posts, (std::vector<PostedSpot>{Sample(), second}));
}

TEST_F(RecordFileTest, StatusIsSetInItsOwnLineOnly) {
    PostRecordFile file(dir_ / kRecordFileName);
    std::string error;
    const auto first = file.Append(Sample(), error);
    const auto second = file.Append(Sample(), error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_TRUE(file.SetStatus(*first, 503, error)) << error;
    // SetStatus refuses a line whose status is already set.
    EXPECT_FALSE(file.SetStatus(*first, 200, error)) << "already known";

    const RecordText read = file.Read();
    ASSERT_EQ(read.posts.size(), 2u);
    EXPECT_EQ(read.posts[0].httpStatus, 503);
    // Only the first line's status changed; the second is still unknown.
    EXPECT_EQ(read.posts[1].httpStatus, std::nullopt);
}

TEST_F(RecordFileTest, StatusIsNotWrittenWhereTheFileChangedMeanwhile) {
    PostRecordFile file(dir_ / kRecordFileName);
    std::string error;
    const auto place = file.Append(Sample(), error);
    ASSERT_TRUE(place);
    const std::string before = "time_utc\tshorter\n";
    // The file is replaced without PostRecordFile's knowledge, so the place from Append no longer
    // points at the line it was given for.
    std::ofstream(dir_ / kRecordFileName, std::ios::binary | std::ios::trunc) << before;
    EXPECT_FALSE(file.SetStatus(*place, 200, error));
    // SetStatus is refused and the file is left exactly as it was replaced.
    EXPECT_EQ(Text(), before);
}

TEST_F(RecordFileTest, LineAfterATornLastLineStartsOnItsOwn) {
    // The last line stops mid-field with no LF, as an interrupted write would leave it.
    std::ofstream(dir_ / kRecordFileName, std::ios::binary)
        << RecordHeader() << "2026-12-14T12:00:00Z\tJA1";
    PostRecordFile file(dir_ / kRecordFileName);
    std::string error;
    // Append must first end the torn line, or the new record would join it and be lost as damage.
    ASSERT_TRUE(file.Append(Sample(), error));
    const RecordText read = file.Read();
    // The torn line counts as damaged, while the appended post reads back whole.
    EXPECT_EQ(read.damagedLines, 1u);
    EXPECT_EQ(read.posts, std::vector<PostedSpot>{Sample()});
}

TEST_F(RecordFileTest, UnwritablePlaceGivesAReason) {
    fs::create_directory(dir_ / kRecordFileName); // even root cannot write a folder as a file
    PostRecordFile file(dir_ / kRecordFileName);
    std::string error;
    EXPECT_FALSE(file.Append(Sample(), error));
    // A failed Append sets a reason in error.
    EXPECT_FALSE(error.empty());
    // Reading a folder in place of the file gives no posts instead of failing.
    EXPECT_TRUE(file.Read().posts.empty());
}

} // namespace
} // namespace pelorin::spot
