/*
 * Carries "come to the front" from a second start to the running one over a local socket. The
 * sender writes one line: "raise", optionally followed by a space and an activation token. The
 * listener reads at most kMaxRequestLength bytes per connection and calls `raise` once, with the
 * token it finds or an empty one. Tokens are checked with IsToken on both sides, so a malformed
 * token turns into a plain raise rather than a refusal.
 */
#include "app/raise_channel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pelorin::app {
namespace {

constexpr std::string_view kRaise = "raise";
// Tokens are short opaque words; anything longer is not one of them.
constexpr std::size_t kMaxTokenLength = 1024;
// Room for "raise", the space, the longest token and "\r\n": 5 + 1 + 1024 + 2 = 1032 bytes.
constexpr qint64 kMaxRequestLength = kRaise.size() + 1 + kMaxTokenLength + 2;
// A peer that connects and then sends nothing still gets its raise.
constexpr int kRequestWaitMs = 1000;

// Printable ASCII without spaces, from 1 to 1024 characters.
bool IsToken(std::string_view token) {
    return !token.empty() && token.size() <= kMaxTokenLength &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

} // namespace

std::string RaiseRequest(std::string_view activationToken) {
    std::string request(kRaise);
    // An invalid or empty token is left out, so "" gives "raise\n".
    if (IsToken(activationToken)) {
        request += ' ';
        request += activationToken;
    }
    request += '\n';
    return request;
}

std::string ActivationTokenOf(std::string_view request) {
    // Only the first line counts, and a trailing CR is allowed: "raise abc\r\n" yields "abc",
    // while "raise" alone or "raisex" yields nothing.
    request = request.substr(0, request.find('\n'));
    if (request.ends_with('\r'))
        request.remove_suffix(1);
    if (!request.starts_with(kRaise) || request.size() <= kRaise.size() + 1 ||
        request[kRaise.size()] != ' ')
        return {};
    const std::string_view token = request.substr(kRaise.size() + 1);
    return IsToken(token) ? std::string(token) : std::string();
}

bool AskRunningInstanceToRaise(const QString& channel, std::string_view activationToken) {
    QLocalSocket socket;
    socket.connectToServer(channel);
    // Each wait is limited to a second, so an instance that does not answer cannot hold up the
    // second start for long.
    if (!socket.waitForConnected(1000))
        return false;
    const std::string request = RaiseRequest(activationToken);
    socket.write(request.data(), static_cast<qint64>(request.size()));
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

int ForwardToRunningInstance(const QString& channel) {
    // The launcher's token, if there is one, is passed along for the running instance to use with
    // the compositor.
    const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
    if (AskRunningInstanceToRaise(channel, token ? token : ""))
        std::fprintf(stderr,
                     "pelorin: Pelorin is already running and was asked to come forward.\n");
    else
        std::fprintf(stderr, "pelorin: Pelorin is already running but did not answer the request "
                             "to come forward.\n");
    // Exit code 1 either way: this start opened no window.
    return 1;
}

RaiseListener::RaiseListener(const QString& channel,
                             std::function<void(const std::string& token)> raise, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), raise_(std::move(raise)) {
    // We hold the guard, so a socket left by a crashed instance is stale.
    QLocalServer::removeServer(channel);
    // Only this user may connect to the channel.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->listen(channel);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // Several connections may be pending for one signal; each gets its own buffer and done
        // flag, shared by its three handlers.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            // One raise per connection: at the end of the line, when the
            // peer hangs up, or after a while, whichever comes first.
            auto buffer = std::make_shared<std::string>();
            auto done = std::make_shared<bool>(false);
            QPointer<QLocalSocket> guarded(socket);
            // finish can be reached through the newline, the hang-up and the timer; the shared
            // done flag lets only the first of them call raise_.
            auto finish = [this, buffer, done, guarded] {
                if (*done)
                    return;
                *done = true;
                // The QPointer covers the case where the socket was deleted after its hang-up and
                // before the timer fired.
                if (guarded) {
                    // What arrived with the hang-up has not been read yet.
                    *buffer +=
                        guarded->read(kMaxRequestLength - static_cast<qint64>(buffer->size()))
                            .toStdString();
                    guarded->disconnectFromServer();
                }
                raise_(ActivationTokenOf(*buffer));
            };
            connect(socket, &QLocalSocket::readyRead, this, [socket, buffer, finish] {
                *buffer += socket->read(kMaxRequestLength - static_cast<qint64>(buffer->size()))
                               .toStdString();
                // A full buffer without a newline also ends the request; ActivationTokenOf then
                // treats the whole buffer as the line.
                if (buffer->find('\n') != std::string::npos ||
                    buffer->size() >= static_cast<std::size_t>(kMaxRequestLength))
                    finish();
            });
            connect(socket, &QLocalSocket::disconnected, this, finish);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // The timer is parented to the listener, not the socket, so it still fires after the
            // socket is gone.
            QTimer::singleShot(kRequestWaitMs, this, finish);
        }
    });
}

} // namespace pelorin::app
