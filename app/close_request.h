#pragma once

#include <QObject>
#include <functional>

namespace pelorin::app {

// The exit code when a signal ended the program but its settings could not
// be written.
inline constexpr int kExitUnsaved = 3;

// Turns the first SIGTERM, SIGHUP or SIGINT into a call of `end` on the
// event loop's thread, so that a logout, a shutdown or a terminal ends the
// program with its settings saved. `end` must end the program whatever
// happens to the save. A further signal has its default effect: it ends
// the process at once.
void CloseOnTerminationSignals(QObject* owner, std::function<void()> end);

// A peer that hangs up (a display server, a running instance, a helper)
// must give a write error the program can report, not a SIGPIPE that ends
// it without a word. Children get the default back where they are started.
void IgnoreBrokenPipes();

} // namespace pelorin::app
