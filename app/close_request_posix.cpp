/*
 * Bridges termination signals into the Qt event loop through a socket pair. The handler only
 * resets the three signals to their defaults and writes one byte; a QSocketNotifier on the other
 * end then runs `end` on the loop's thread. CloseOnTerminationSignals is meant to run once, before
 * any of the three signals is expected, and IgnoreBrokenPipes sets SIGPIPE to be ignored for the
 * whole process.
 */
#include "app/close_request.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pelorin::app {
namespace {

int signalPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void OnSignal(int) {
    // The first signal is ours; a second one must be able to end a program
    // whose own ending is stuck.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (const int signal : kSignals)
        ::sigaction(signal, &defaults, nullptr);
    const char byte = 1;
    // The write end is non-blocking, so a full buffer makes the handler return instead of hanging;
    // the byte count is not needed.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void CloseOnTerminationSignals(QObject* owner, std::function<void()> end) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(
        notifier, &QSocketNotifier::activated, owner, [notifier, end = std::move(end)] {
            char bytes[16];
            [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], bytes, sizeof bytes);
            // The notifier reacts once, so `end` is not run a second time for bytes still in the
            // pair.
            notifier->setEnabled(false);
            end();
        });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Blocking all three while the handler runs keeps two signals from interleaving their resets
    // and writes.
    for (const int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

void IgnoreBrokenPipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

} // namespace pelorin::app
