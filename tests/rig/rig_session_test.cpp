// When the session opens its port again, and when it does not.
#include "rig/rig_session.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace pelorin::rig {
namespace {

using OpenResult = std::variant<std::monostate, RigFailure>;

// Answers each Open with the next scripted result; reads always succeed.
class ScriptedPort final : public RigPort {
public:
    // openCount is held by reference, so the test can still count opens after the port has been
    // moved into the session.
    ScriptedPort(std::deque<OpenResult> opens, int& openCount)
        : opens_(std::move(opens)), openCount_(openCount) {}
    OpenResult Open(const RigConfig&) override {
        ++openCount_;
        // Once the script runs out, each open succeeds.
        if (opens_.empty())
            return std::monostate{};
        OpenResult next = opens_.front();
        opens_.pop_front();
        return next;
    }
    RigResult Read() override { return RigReading{7012500, "CW"}; }
    void Close() override {}

private:
    std::deque<OpenResult> opens_;
    int& openCount_;
};

struct OpenCase {
    const char* name;
    RigCause cause;
    // Whether the session should try opening once more after the scripted failure.
    bool openedAgain;
};

void PrintTo(const OpenCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedOpenTest : public ::testing::TestWithParam<OpenCase> {};

// The first open fails with the case's cause, and a second, unscripted open would succeed. Only
// kLinkLost leads to 2 opens and a reading.
TEST_P(FailedOpenTest, OnlyADroppedLinkIsOpenedAgain) {
    int opens = 0;
    RigSession session(std::make_unique<ScriptedPort>(
        std::deque<OpenResult>{RigFailure{RigStage::kConnect, GetParam().cause, "x"}}, opens));
    // Reading on a session that is not open makes it open the port first.
    const RigResult result = session.Read(RigConfig{});
    EXPECT_EQ(opens, GetParam().openedAgain ? 2 : 1);
    EXPECT_EQ(std::holds_alternative<RigReading>(result), GetParam().openedAgain);
    EXPECT_EQ(session.IsOpen(), GetParam().openedAgain);
}

// A refused or silent rig is not tried twice: the user would wait twice as
// long for the same answer.
INSTANTIATE_TEST_SUITE_P(Causes, FailedOpenTest,
                         ::testing::Values(OpenCase{"LinkLost", RigCause::kLinkLost, true},
                                           OpenCase{"Refused", RigCause::kRefused, false},
                                           OpenCase{"Timeout", RigCause::kTimeout, false},
                                           OpenCase{"NoDevice", RigCause::kNoDevice, false}),
                         [](const ::testing::TestParamInfo<OpenCase>& c) {
                             return std::string(c.param.name);
                         });

// Three failures are scripted but only two opens happen: one retry, after which the second failure
// is returned as it came.
TEST(RigSessionTest, ALinkDroppedTwiceIsReportedNotRetriedForever) {
    int opens = 0;
    const RigFailure dropped{RigStage::kConnect, RigCause::kLinkLost, "Broken pipe"};
    RigSession session(
        std::make_unique<ScriptedPort>(std::deque<OpenResult>{dropped, dropped, dropped}, opens));
    const RigResult result = session.Read(RigConfig{});
    EXPECT_EQ(opens, 2);
    ASSERT_TRUE(std::holds_alternative<RigFailure>(result));
    EXPECT_EQ(std::get<RigFailure>(result), dropped);
    EXPECT_FALSE(session.IsOpen());
}

} // namespace
} // namespace pelorin::rig
