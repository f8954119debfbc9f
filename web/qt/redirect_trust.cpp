#include "web/qt/redirect_trust.h"

namespace pelorin::browser {

void RedirectTrust::ProgramNavigationStarted() {
    stage_ = Stage::kAwaitingFirstRequest;
    landed_.reset();
}

void RedirectTrust::MainFrameRequest(const Origin& to, bool programType) {
    if (!programType) {
        // The page or the user went elsewhere: later hops are theirs.
        stage_ = Stage::kIdle;
        return;
    }
    switch (stage_) {
    case Stage::kAwaitingFirstRequest:
        stage_ = Stage::kFollowingRedirects;
        break;
    case Stage::kFollowingRedirects:
        landed_ = to; // the latest hop is where it lands
        break;
    case Stage::kIdle:
        break;
    }
}

void RedirectTrust::NavigationEnded() {
    if (stage_ == Stage::kFollowingRedirects)
        stage_ = Stage::kIdle;
}

bool RedirectTrust::Trusts(const std::optional<Origin>& document,
                           const std::optional<Origin>& postingPage) const {
    if (!document)
        return false;
    return document == postingPage || document == landed_;
}

} // namespace pelorin::browser
