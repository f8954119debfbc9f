// The Hamlib adapter and the session against a real rigctld.
#include "rig/hamlib_rig.h"
#include "rig/rig_session.h"
#include "spot/mode_alias.h"
#include "spot/spot_items.h"
#include "tests/rig/rigctld_process.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace pelorin::rig {
namespace {

using testing::RigctldProcess;
using testing::SilentListener;
using Clock = std::chrono::steady_clock;

// Model 2, which the model list test expects to be a network backend, at the given address. The
// third field is 0 here, while the serial case below passes 38400. The timeout is in milliseconds.
RigConfig NetworkRig(const std::string& address, int timeoutMs = 1000) {
    return RigConfig{2, address, 0, timeoutMs};
}

// On a RigFailure, records a test failure with its detail and returns an empty reading, so the
// caller's own checks fail as well.
RigReading ReadingOf(const RigResult& result) {
    if (const auto* failure = std::get_if<RigFailure>(&result))
        ADD_FAILURE() << "failed: " << failure->detail;
    return std::holds_alternative<RigReading>(result) ? std::get<RigReading>(result) : RigReading{};
}

// Each test starts its own rigctld, and a session whose link stays open between reads, as IsOpen
// confirms below.
class HamlibSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(daemon_.Running()); }
    RigctldProcess daemon_;
    RigSession session_{MakeHamlibRig()};
};

TEST_F(HamlibSessionTest, ReadsTheRigItselfNotHamlibsMemoryOfIt) {
    ASSERT_EQ(daemon_.Set(7012500, "CW"), "");
    EXPECT_EQ(ReadingOf(session_.Read(NetworkRig(daemon_.Address()))), (RigReading{7012500, "CW"}));
    // Changed behind the open link: the next read must see it.
    ASSERT_EQ(daemon_.Set(14074000, "USB"), "");
    EXPECT_TRUE(session_.IsOpen());
    EXPECT_EQ(ReadingOf(session_.Read(NetworkRig(daemon_.Address()))),
              (RigReading{14074000, "USB"}));
}

// Restart gives a new daemon, so the session's old link no longer works. The read must open a new
// one instead of failing.
TEST_F(HamlibSessionTest, ADaemonRestartedBetweenReadsIsReopenedOnTheNextRead) {
    ASSERT_EQ(daemon_.Set(7012500, "CW"), "");
    ASSERT_EQ(ReadingOf(session_.Read(NetworkRig(daemon_.Address()))).frequencyHz, 7012500u);
    ASSERT_TRUE(daemon_.Restart()); // a fresh dummy: its own start frequency
    ASSERT_EQ(daemon_.Set(21074000, "USB"), "");
    EXPECT_EQ(ReadingOf(session_.Read(NetworkRig(daemon_.Address()))),
              (RigReading{21074000, "USB"}));
}

// While the daemon is down, the read fails as refused and leaves the link closed. After the daemon
// returns on the same port, the next read opens a fresh link.
TEST_F(HamlibSessionTest, ADaemonThatIsGoneFailsAndTheNextReadAfterItsReturnWorks) {
    ASSERT_EQ(daemon_.Set(7012500, "CW"), "");
    ASSERT_EQ(ReadingOf(session_.Read(NetworkRig(daemon_.Address()))).frequencyHz, 7012500u);
    const int port = daemon_.Port();
    daemon_.Kill();
    const RigResult gone = session_.Read(NetworkRig(daemon_.Address()));
    ASSERT_TRUE(std::holds_alternative<RigFailure>(gone));
    EXPECT_EQ(std::get<RigFailure>(gone).cause, RigCause::kRefused);
    EXPECT_FALSE(session_.IsOpen());
    ASSERT_TRUE(daemon_.Restart());
    ASSERT_EQ(daemon_.Port(), port);
    ASSERT_EQ(daemon_.Set(3525000, "CW"), "");
    EXPECT_EQ(ReadingOf(session_.Read(NetworkRig(daemon_.Address()))).frequencyHz, 3525000u);
}

// rigctld 4.5 now and then drops a connection it accepts while another
// client's is closing; here the session's own link and the Set's close just
// before each open.
TEST_F(HamlibSessionTest, AnOpenRightAfterAnotherClientLeftSucceeds) {
    // Forty rounds, each closing the session and letting Set's client leave just before the
    // reopen. Each round sets a different frequency, 7000000 + 1000·i Hz, so a stale answer would
    // show.
    for (int i = 0; i < 40; ++i) {
        const long long hz = 7000000 + 1000LL * i;
        session_.Close();
        ASSERT_EQ(daemon_.Set(hz, "CW"), "");
        EXPECT_EQ(ReadingOf(session_.Read(NetworkRig(daemon_.Address()))).frequencyHz,
                  static_cast<std::uint64_t>(hz))
            << "attempt " << i;
    }
}

// Two daemons at different addresses: a read with the second address must reach that daemon and
// not reuse the first link.
TEST_F(HamlibSessionTest, ChangedSettingsReachTheNewRig) {
    RigctldProcess other;
    ASSERT_TRUE(other.Running());
    ASSERT_EQ(daemon_.Set(7012500, "CW"), "");
    ASSERT_EQ(other.Set(50313000, "USB"), "");
    EXPECT_EQ(ReadingOf(session_.Read(NetworkRig(daemon_.Address()))).frequencyHz, 7012500u);
    EXPECT_EQ(ReadingOf(session_.Read(NetworkRig(other.Address()))).frequencyHz, 50313000u);
}

// Hamlib's names for the modes, as the dummy reports them, against the one
// mode table: a renamed mode would silently stop selecting its item.
struct ModeCase {
    const char* set;
    const char* name; // what the adapter reports (Hamlib 4.5 calls PKTFM "FM-D")
    std::optional<std::string_view> item; // the mode list's text, or none
};

// Test listings show the case's name, not its bytes.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.set;
}

class HamlibModeNameTest : public ::testing::TestWithParam<ModeCase> {};

// Each case starts its own daemon. ModeIndexFor maps the reported name through the mode table, and
// the packet modes must map to no item.
TEST_P(HamlibModeNameTest, TheRigsModeSelectsItsItem) {
    RigctldProcess daemon;
    ASSERT_TRUE(daemon.Running());
    ASSERT_EQ(daemon.Set(7074000, GetParam().set), "");
    RigSession session(MakeHamlibRig());
    const RigReading reading = ReadingOf(session.Read(NetworkRig(daemon.Address())));
    EXPECT_EQ(reading.mode, GetParam().name);
    const std::optional<int> index = spot::ModeIndexFor(reading.mode);
    if (!GetParam().item) {
        EXPECT_FALSE(index);
        return;
    }
    ASSERT_TRUE(index);
    EXPECT_EQ(spot::kModeItems.at(static_cast<std::size_t>(*index)), *GetParam().item);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dummy, HamlibModeNameTest, ::testing::Values(
    ModeCase{"USB", "USB", "SSB"}, ModeCase{"LSB", "LSB", "SSB"},
    ModeCase{"CW", "CW", "CW"}, ModeCase{"CWR", "CWR", "CW"},
    ModeCase{"FM", "FM", "FM"}, ModeCase{"WFM", "WFM", "FM"},
    ModeCase{"AM", "AM", "AM"}, ModeCase{"AMS", "AMS", "AM"},
    ModeCase{"RTTY", "RTTY", "RTTY"}, ModeCase{"RTTYR", "RTTYR", "RTTY"},
    ModeCase{"PKTUSB", "PKTUSB", std::nullopt}, ModeCase{"PKTLSB", "PKTLSB", std::nullopt},
    ModeCase{"PKTFM", "FM-D", std::nullopt}),
    [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.set); });
// clang-format on

// Failures: each is told apart, and none takes longer than its time limit
// allows.
TEST(HamlibFailureTest, NothingListeningIsRefusedAtOnce) {
    RigSession session(MakeHamlibRig());
    const auto start = Clock::now();
    // Nothing listens on the chosen loopback port, so the connect must be refused well under 500
    // ms.
    const RigResult result =
        session.Read(NetworkRig("127.0.0.1:" + std::to_string(testing::UnusedLoopbackPort())));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    ASSERT_TRUE(std::holds_alternative<RigFailure>(result));
    EXPECT_EQ(std::get<RigFailure>(result).stage, RigStage::kConnect);
    EXPECT_EQ(std::get<RigFailure>(result).cause, RigCause::kRefused);
}

// The listener never replies. With a 300 ms timeout, the read must fail as no answer, as a
// timeout, within 3 s.
TEST(HamlibFailureTest, ADaemonThatNeverAnswersTimesOut) {
    SilentListener silent;
    RigSession session(MakeHamlibRig());
    const auto start = Clock::now();
    const RigResult result = session.Read(NetworkRig(silent.Address(), 300));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    ASSERT_TRUE(std::holds_alternative<RigFailure>(result));
    EXPECT_EQ(std::get<RigFailure>(result).stage, RigStage::kNoAnswer);
    EXPECT_EQ(std::get<RigFailure>(result).cause, RigCause::kTimeout);
}

// The device path does not exist, so the read must fail as kNoDevice in under 500 ms.
TEST(HamlibFailureTest, AMissingSerialDeviceFailsWithoutHamlibsRetries) {
    RigSession session(MakeHamlibRig());
    const auto start = Clock::now();
    // 1035: a serial Yaesu backend.
    const RigResult result = session.Read(RigConfig{1035, "/dev/ttyUSB-not-there", 38400, 1000});
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    ASSERT_TRUE(std::holds_alternative<RigFailure>(result));
    EXPECT_EQ(std::get<RigFailure>(result).cause, RigCause::kNoDevice);
}

// A model number Hamlib lacks fails as kUnknownModel, with the number itself as the detail.
TEST(HamlibFailureTest, AModelHamlibLacksIsNamed) {
    RigSession session(MakeHamlibRig());
    const RigResult result = session.Read(RigConfig{99999998, "localhost:4532", 0, 1000});
    ASSERT_TRUE(std::holds_alternative<RigFailure>(result));
    EXPECT_EQ(std::get<RigFailure>(result).cause, RigCause::kUnknownModel);
    EXPECT_EQ(std::get<RigFailure>(result).detail, "99999998");
}

// Expects more than 100 models, with model 2 marked network and model 1 not. The list must be
// sorted by maker alone.
TEST(HamlibModelListTest, ListsEveryBackendByMakerAndMarksTheNetworkOnes) {
    const std::vector<RigModelInfo> models = HamlibRigModels();
    ASSERT_GT(models.size(), 100u);
    const auto netrigctl = std::ranges::find(models, 2, &RigModelInfo::model);
    ASSERT_NE(netrigctl, models.end());
    EXPECT_EQ(netrigctl->maker, "Hamlib");
    EXPECT_TRUE(netrigctl->network);
    const auto dummy = std::ranges::find(models, 1, &RigModelInfo::model);
    ASSERT_NE(dummy, models.end());
    EXPECT_FALSE(dummy->network);
    EXPECT_TRUE(std::ranges::is_sorted(
        models, [](const RigModelInfo& a, const RigModelInfo& b) { return a.maker < b.maker; }));
}

} // namespace
} // namespace pelorin::rig
