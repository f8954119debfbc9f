#include "app/close_request.h"

namespace pelorin::app {

// Windows sends WM_CLOSE itself; there is nothing to translate.
void CloseOnTerminationSignals(QObject*, std::function<void()>) {}

// No SIGPIPE on Windows: a broken pipe is an error code already.
void IgnoreBrokenPipes() {}

} // namespace pelorin::app
