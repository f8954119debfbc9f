/*
 * Checks RedirectTrust by replaying a sequence of navigation events and then asking whether a
 * document origin is trusted against the posting origin. A step is either a program navigation, a
 * main-frame request that does or does not carry the program's own load type, or the end of a
 * navigation. The cases show that the posting origin is always trusted. Another origin is trusted
 * only as the last hop of typed requests within the program's own navigation, and that trust lasts
 * until the program navigates again.
 */
#include "web/qt/redirect_trust.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pelorin::browser {
namespace {

// kPosting and kMoved differ only in port, so they are distinct origins.
const Origin kPosting{"http", "127.0.0.1", 8631};
const Origin kMoved{"http", "127.0.0.1", 8632};
const Origin kHttps{"https", "www.example.jp", 443};
const Origin kOther{"http", "elsewhere.example", 80};

// One step of a view's life: the program navigates, or a main-frame request
// goes out (with or without the type of the program's own load), or the
// navigation ends.
struct Step {
    // In the cases, hops of the program's own load are Typed and navigations made by the page are
    // ByPage.
    enum Kind { kProgram, kRequest, kEnded } kind;
    Origin to{};
    bool programType = false;
};

Step Program() {
    return {Step::kProgram};
}
Step Typed(const Origin& to) {
    return {Step::kRequest, to, true};
}
Step ByPage(const Origin& to) {
    return {Step::kRequest, to, false};
}
Step Ended() {
    return {Step::kEnded};
}

struct TrustCase {
    const char* name;
    std::vector<Step> steps;
    Origin document;
    bool trusted;
};

class RedirectTrustTest : public ::testing::TestWithParam<TrustCase> {};

// Each step goes to the matching RedirectTrust call in order, and only the final state is checked.
TEST_P(RedirectTrustTest, TrustsThePostingOriginAndWhereItsServerSentTheProgram) {
    RedirectTrust trust;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
        case Step::kProgram:
            trust.ProgramNavigationStarted();
            break;
        case Step::kRequest:
            trust.MainFrameRequest(step.to, step.programType);
            break;
        case Step::kEnded:
            trust.NavigationEnded();
            break;
        }
    }
    EXPECT_EQ(trust.Trusts(GetParam().document, kPosting), GetParam().trusted);
}

// Per the cases, a Typed chain trusts only the origin it ends on. A ByPage request before the
// first page ends gives no trust, and neither does a Typed request after Ended. Later loads in the
// same view keep the trust, and the next Program drops it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedirectTrustTest,
    ::testing::Values(
        TrustCase{"PostingOriginAlways", {}, kPosting, true},
        TrustCase{"NoRedirectNothingElse", {Program(), Typed(kPosting), Ended()}, kMoved, false},
        TrustCase{"ServerRedirectLanding",
                  {Program(), Typed(kPosting), Typed(kMoved), Ended()},
                  kMoved,
                  true},
        TrustCase{"OnlyTheLastHopOfAChain",
                  {Program(), Typed(kPosting), Typed(kOther), Typed(kHttps), Ended()},
                  kOther,
                  false},
        TrustCase{"LastHopOfAChain",
                  {Program(), Typed(kPosting), Typed(kOther), Typed(kHttps), Ended()},
                  kHttps,
                  true},
        TrustCase{"LaterLoadsKeepIt",
                  {Program(), Typed(kPosting), Typed(kMoved), Ended(), ByPage(kMoved), Ended()},
                  kMoved,
                  true},
        TrustCase{"ScriptOrRefreshRedirect",
                  {Program(), Typed(kPosting), Ended(), ByPage(kMoved), Ended()},
                  kMoved,
                  false},
        TrustCase{"ClientRedirectBeforeTheFirstPageEnded",
                  {Program(), Typed(kPosting), ByPage(kOther), Typed(kMoved)},
                  kMoved,
                  false},
        TrustCase{"ServerRedirectOfAPageNavigation",
                  {Program(), Typed(kPosting), Ended(), ByPage(kOther), ByPage(kMoved), Ended()},
                  kMoved,
                  false},
        TrustCase{"TypedRequestAfterTheNavigationEnded",
                  {Program(), Typed(kPosting), Ended(), Typed(kMoved)},
                  kMoved,
                  false},
        TrustCase{"NextProgramNavigationDropsIt",
                  {Program(), Typed(kPosting), Typed(kMoved), Ended(), Program(), Typed(kPosting),
                   Ended()},
                  kMoved,
                  false}),
    [](const ::testing::TestParamInfo<TrustCase>& param) { return param.param.name; });

// A missing document origin is never trusted. A missing posting origin gives no trust even to
// kPosting.
TEST(RedirectTrust, NoDocumentOriginIsNeverTrusted) {
    RedirectTrust trust;
    EXPECT_FALSE(trust.Trusts(std::nullopt, std::nullopt));
    EXPECT_FALSE(trust.Trusts(std::nullopt, kPosting));
    EXPECT_FALSE(trust.Trusts(kPosting, std::nullopt));
}

} // namespace
} // namespace pelorin::browser
