/*
 * Tests InstanceList and the row_texts formatters. InstanceList gathers messages from several
 * program instances, keyed by id, into reference rows. Apply takes a Status, QsoLogged, Heartbeat
 * or Close and returns whether the rows changed. A Status with a call gives one "<id>-入力" row for
 * the station being worked, and each logged QSO gives a numbered row, newest first. Expire drops a
 * working row sixty seconds after its instance was last heard. Rows are grouped by instance in the
 * order the instances were first heard, and every text becomes one line of code page 932.
 */
#include "text/cp932_codec.h"
#include "wsjtx/instance_list.h"
#include "wsjtx/row_texts.h"

#include <gtest/gtest.h>

namespace pelorin::wsjtx {
namespace {

using namespace std::chrono_literals;
using hamlog::RecordFields;
using text::Utf8ToCp932;

// A fixed UTC start at 09:30 makes the expected date and time texts exact.
const UtcTime kStart = std::chrono::sys_days(std::chrono::year(2026) / 12 / 11) + 9h + 30min;

// With the default dial of 7074000 Hz and the offset 1500, the row frequency is 7075500 Hz, shown
// as 7.0755.
Status Working(const std::string& id, const std::string& call, std::uint64_t dial = 7074000) {
    return Status{id, dial, "FT8", call, 1500, "PM95"};
}

// Time on is kStart + 1min (0931U) and time off kStart + 2min (0932U); the frequency already
// includes the offset.
QsoLogged Logged(const std::string& id, const std::string& call) {
    return QsoLogged{id,    kStart + 2min, call, "QM05", 7075500, "FT8",
                     "-07", "+02",         "50", "tnx",  "Taro",  kStart + 1min};
}

// Captions are decoded back to UTF-8 so the expectations can be written as plain literals.
std::vector<std::string> Captions(const InstanceList& list) {
    std::vector<std::string> captions;
    for (const auto& row : list.Rows())
        captions.push_back(text::Cp932ToUtf8(row.caption));
    return captions;
}

std::vector<std::string> Calls(const InstanceList& list) {
    std::vector<std::string> calls;
    for (const auto& row : list.Rows())
        calls.push_back(row.fields[hamlog::kFieldCall]);
    return calls;
}

TEST(InstanceListTest, StatusWithACallIsTheStationBeingWorked) {
    InstanceList list;
    EXPECT_TRUE(list.Apply(Working("WSJT-X", "JA1ABC"), kStart + 5s));
    const auto rows = list.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].caption, Utf8ToCp932("WSJT-X-入力"));
    RecordFields expected;
    expected[hamlog::kFieldCall] = "JA1ABC";
    expected[hamlog::kFieldDate] = "2026/12/11";
    expected[hamlog::kFieldTime] = "0930U";
    expected[hamlog::kFieldFreq] = "7.0755"; // dial plus the Tx offset
    expected[hamlog::kFieldMode] = "FT8";
    expected[hamlog::kFieldGl] = "PM95";
    EXPECT_EQ(rows[0].fields, expected);

    // A status without a call leaves the station; a new call replaces it.
    EXPECT_FALSE(list.Apply(Working("WSJT-X", ""), kStart + 6s));
    EXPECT_FALSE(list.Apply(Working("WSJT-X", "  "), kStart + 6s));
    EXPECT_EQ(Calls(list), std::vector<std::string>{"JA1ABC"});
    EXPECT_FALSE(list.Apply(Working("WSJT-X", "JA1ABC"), kStart + 7s)); // nothing new to show
    // A new call replaces the row, and 14074000 + 1500 = 14075500 Hz gives 14.0755.
    EXPECT_TRUE(list.Apply(Working("WSJT-X", "JA1ABD", 14074000), kStart + 8s));
    EXPECT_EQ(Calls(list), std::vector<std::string>{"JA1ABD"});
    EXPECT_EQ(list.Rows()[0].fields[hamlog::kFieldFreq], "14.0755");
}

TEST(InstanceListTest, LoggedQsosAreListedNewestFirstTenAtMost) {
    InstanceList list;
    EXPECT_TRUE(list.Apply(Logged("JTDX", "JA1AAA"), kStart));
    const RecordFields first = list.Rows()[0].fields;
    RecordFields expected;
    expected[hamlog::kFieldCall] = "JA1AAA";
    expected[hamlog::kFieldDate] = "2026/12/11";
    expected[hamlog::kFieldTime] = "0931U"; // the time on, not off
    expected[hamlog::kFieldHis] = "-07";
    expected[hamlog::kFieldMy] = "+02";
    expected[hamlog::kFieldFreq] = "7.0755";
    expected[hamlog::kFieldMode] = "FT8";
    expected[hamlog::kFieldGl] = "QM05";
    expected[hamlog::kFieldName] = "Taro";
    expected[hamlog::kFieldRemarks1] = "tnx";
    EXPECT_EQ(first, expected);

    // Twelve QSOs are logged in all, and only ten stay. Captions are renumbered from 1 at the
    // newest, so JA1A12 is first, JA1A3 last, and JA1AAA and JA1A2 are gone.
    for (int n = 2; n <= 12; ++n)
        EXPECT_TRUE(list.Apply(Logged("JTDX", "JA1A" + std::to_string(n)), kStart));
    EXPECT_EQ(Captions(list),
              (std::vector<std::string>{"JTDX-1", "JTDX-2", "JTDX-3", "JTDX-4", "JTDX-5", "JTDX-6",
                                        "JTDX-7", "JTDX-8", "JTDX-9", "JTDX-10"}));
    EXPECT_EQ(Calls(list).front(), "JA1A12");
    EXPECT_EQ(Calls(list).back(), "JA1A3");

    // A QSO without a call is not listed.
    EXPECT_FALSE(list.Apply(Logged("JTDX", ""), kStart));
    EXPECT_EQ(Calls(list).front(), "JA1A12");
}

TEST(InstanceListTest, LoggedQsoWithoutTimeOnUsesTheTimeOffAndWithoutEitherLeavesThemEmpty) {
    InstanceList list;
    QsoLogged noOn = Logged("A", "JA1AAA");
    noOn.timeOn.reset();
    QsoLogged none = noOn;
    none.timeOff.reset();
    // Applied in this order, rows[0] is noOn, whose time falls back to the time off (0932U), and
    // rows[1] is none, with an empty date and time.
    list.Apply(none, kStart);
    list.Apply(noOn, kStart);
    const auto rows = list.Rows();
    EXPECT_EQ(rows[0].fields[hamlog::kFieldTime], "0932U");
    EXPECT_EQ(rows[1].fields[hamlog::kFieldDate], "");
    EXPECT_EQ(rows[1].fields[hamlog::kFieldTime], "");
}

TEST(InstanceListTest, CloseDropsTheStationBeingWorkedAndKeepsTheLog) {
    InstanceList list;
    list.Apply(Working("WSJT-X", "JA1ABC"), kStart);
    list.Apply(Logged("WSJT-X", "JA1ABC"), kStart);
    // A Close for an unknown id, or a second Close, changes nothing and returns false; the logged
    // row survives the Close.
    EXPECT_FALSE(list.Apply(Close{"other"}, kStart));
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"WSJT-X-入力", "WSJT-X-1"}));
    EXPECT_TRUE(list.Apply(Close{"WSJT-X"}, kStart));
    EXPECT_EQ(Captions(list), std::vector<std::string>{"WSJT-X-1"});
    EXPECT_FALSE(list.Apply(Close{"WSJT-X"}, kStart));
    // Started again, it works a station anew.
    EXPECT_TRUE(list.Apply(Working("WSJT-X", "JA2XYZ"), kStart + 1s));
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"WSJT-X-入力", "WSJT-X-1"}));
}

TEST(InstanceListTest, SixtySecondsOfSilenceDropTheStationBeingWorked) {
    InstanceList list;
    list.Apply(Working("A", "JA1AAA"), kStart);
    list.Apply(Logged("A", "JA1AAA"), kStart);
    list.Apply(Working("B", "JA2BBB"), kStart);
    // A keeps sending heartbeats; B falls silent.
    list.Apply(Heartbeat{"A", 2}, kStart + 45s);
    EXPECT_FALSE(list.Expire(kStart + 60s - 1ms));
    EXPECT_TRUE(list.Expire(kStart + 60s));
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"A-入力", "A-1"}));
    EXPECT_FALSE(list.Expire(kStart + 105s - 1ms));
    EXPECT_TRUE(list.Expire(kStart + 105s));
    EXPECT_EQ(Captions(list), std::vector<std::string>{"A-1"});
    EXPECT_FALSE(list.Expire(kStart + 1h));
}

TEST(InstanceListTest, InstancesKeepTheOrderTheyWereFirstHeardIn) {
    InstanceList list;
    // The heartbeat alone fixes this instance's place ahead of the other one, which was first
    // heard later; within an instance the working row comes before the logged ones.
    list.Apply(Heartbeat{"WSJT-X - FT991", 2}, kStart);
    list.Apply(Logged("JTDX", "JA1AAA"), kStart);
    list.Apply(Working("JTDX", "JA1BBB"), kStart);
    list.Apply(Working("WSJT-X - FT991", "JA1CCC"), kStart);
    list.Apply(Logged("WSJT-X - FT991", "JA1DDD"), kStart);
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"WSJT-X - FT991-入力", "WSJT-X - FT991-1",
                                                        "JTDX-入力", "JTDX-1"}));
    EXPECT_EQ(Calls(list), (std::vector<std::string>{"JA1CCC", "JA1DDD", "JA1BBB", "JA1AAA"}));
}

TEST(InstanceListTest, TextsBecomeOneLineOfCodePage932) {
    InstanceList list;
    // The test expects the id's CR LF to be dropped, the call trimmed, the control byte and each
    // line break to become a space, and ☺ to come out as "?".
    QsoLogged q = Logged("WSJT-X\r\n", " JA1ABC\t");
    q.name = "山田\x01太郎";
    q.comments = "tnx\r\n73 ☺";
    list.Apply(q, kStart);
    const auto row = list.Rows()[0];
    EXPECT_EQ(row.caption, "WSJT-X-1");
    EXPECT_EQ(row.fields[hamlog::kFieldCall], "JA1ABC");
    EXPECT_EQ(row.fields[hamlog::kFieldName], Utf8ToCp932("山田 太郎"));
    EXPECT_EQ(row.fields[hamlog::kFieldRemarks1], "tnx  73 ?");
}

TEST(InstanceListTest, ManyMadeUpIdsPushOutTheQuietestInstance) {
    InstanceList list;
    // The list is filled: "first" plus kMaxInstances - 1 ids heard at 1s. Then "first" is heard at
    // 2s. "new" at 3s and the "more" ids at 4s push out the 1s ids, which have no rows, so Apply
    // returns false. That leaves "first" at 2s as the quietest, and "last" removes it together
    // with its row.
    list.Apply(Logged("first", "JA1AAA"), kStart);
    for (std::size_t n = 1; n < InstanceList::kMaxInstances; ++n)
        list.Apply(Heartbeat{"id" + std::to_string(n), 2}, kStart + 1s);
    list.Apply(Heartbeat{"first", 2}, kStart + 2s); // heard again: stays
    EXPECT_FALSE(list.Apply(Heartbeat{"new", 2}, kStart + 3s));
    EXPECT_EQ(Calls(list), std::vector<std::string>{"JA1AAA"});
    for (std::size_t n = 0; n < InstanceList::kMaxInstances - 2; ++n)
        EXPECT_FALSE(list.Apply(Heartbeat{"more" + std::to_string(n), 2}, kStart + 4s));
    EXPECT_EQ(Calls(list), std::vector<std::string>{"JA1AAA"});
    // Now "first" is the quietest; the next new Id takes its place and rows.
    EXPECT_TRUE(list.Apply(Heartbeat{"last", 2}, kStart + 5s));
    EXPECT_TRUE(list.Rows().empty());
}

struct MhzCase {
    std::uint64_t hz;
    const char* text;
};

TEST(RowTextsTest, FrequencyInMhzKeepsEveryHertzAndAtLeastKilohertz) {
    // At least three decimals are kept, plus as many more as the hertz need: 7003250 gives 7.00325
    // and 0 gives 0.000. The largest 64-bit value still comes out exact.
    const MhzCase cases[] = {
        {14074000, "14.074"}, {14075500, "14.0755"},
        {7003250, "7.00325"}, {50313001, "50.313001"},
        {0, "0.000"},         {475000, "0.475"},
        {10136000, "10.136"}, {18446744073709551615u, "18446744073709.551615"},
    };
    for (const MhzCase& c : cases)
        EXPECT_EQ(FrequencyMhzText(c.hz), c.text) << c.hz;
}

TEST(RowTextsTest, DateAndTimeAreUtcToTheMinute) {
    // Seconds are cut, not rounded: 03:04:59 gives 0304U, and adding 20h 55min 1s reaches 00:00:00
    // on the next day.
    const UtcTime t = std::chrono::sys_days(std::chrono::year(2027) / 1 / 2) + 3h + 4min + 59s;
    EXPECT_EQ(DateText(t), "2027/01/02");
    EXPECT_EQ(TimeText(t), "0304U");
    EXPECT_EQ(TimeText(t + 20h + 55min + 1s), "0000U");
    EXPECT_EQ(DateText(t + 20h + 55min + 1s), "2027/01/03");
}

} // namespace
} // namespace pelorin::wsjtx
