#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

class QLocalServer;

namespace pelorin::app {

// The second start tells the running instance to come to the front. Only the
// guard's holder listens. A request is one line: "raise", then the second
// start's activation token where a launcher gave it one, for Wayland
// compositors that give the focus only with such a token.
std::string RaiseRequest(std::string_view activationToken);
// The token a request carries; empty when none, or one that is no token.
std::string ActivationTokenOf(std::string_view request);

bool AskRunningInstanceToRaise(const QString& channel, std::string_view activationToken = {});

// What a second start does: asks the running instance over `channel`,
// passing on XDG_ACTIVATION_TOKEN, and says so in one line on stderr.
// Returns the exit code for the second start.
int ForwardToRunningInstance(const QString& channel);

class RaiseListener : public QObject {
public:
    // `raise` gets the request's token, empty when it carried none.
    RaiseListener(const QString& channel, std::function<void(const std::string& token)> raise,
                  QObject* parent = nullptr);

private:
    QLocalServer* server_;
    std::function<void(const std::string&)> raise_;
};

} // namespace pelorin::app
