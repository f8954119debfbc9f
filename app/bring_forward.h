#pragma once

#include <string>

class QWidget;

namespace pelorin::app {

// Brings the main window to the front for a second start. On Wayland a
// compositor gives the focus only with an activation token, or to a window
// that is newly shown: the token is used when the second start passed one,
// else (or when the compositor refused it) the window is shown afresh with
// its size and state.
void BringWindowForward(QWidget& window, const std::string& activationToken);

} // namespace pelorin::app
