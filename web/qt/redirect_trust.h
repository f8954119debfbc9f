#pragma once

#include <optional>
#include <string>

namespace pelorin::browser {

// Scheme, host and port of an address; scheme and host in lower case, the
// port filled in from the scheme when the address names none.
struct Origin {
    std::string scheme;
    std::string host;
    int port = -1;
    friend bool operator==(const Origin&, const Origin&) = default;
};

// Which origins may receive the spot and the password. The posting page's
// own origin always may. When the program's own navigation to the posting
// address is redirected by the server, the origin where it lands may too,
// for that navigation and the later loads in the same view, until the
// program navigates again. Redirects by a page (script, meta refresh) and
// navigations the page or the user start are never trusted.
class RedirectTrust {
public:
    // The program starts loading the posting address.
    void ProgramNavigationStarted();
    // A request for the main frame. `programType` says it carries the type
    // of the program's own load: a server redirect keeps the type of the
    // request it answers, while a navigation started by the page has a type
    // of its own.
    void MainFrameRequest(const Origin& to, bool programType);
    // The navigation under way has ended (committed, failed or stopped).
    void NavigationEnded();

    bool Trusts(const std::optional<Origin>& document,
                const std::optional<Origin>& postingPage) const;

private:
    enum class Stage { kIdle, kAwaitingFirstRequest, kFollowingRedirects };
    Stage stage_ = Stage::kIdle;
    std::optional<Origin> landed_;
};

} // namespace pelorin::browser
