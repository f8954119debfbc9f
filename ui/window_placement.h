#pragma once

#include "settings/ini_document.h"
#include "settings/window_placement.h"

class QWidget;

namespace pelorin::ui {

// The main window's first position and size, as it was designed.
inline constexpr settings::WindowPlacement kDesignPlacement{174, 66, 833, 939};

// Places `window` as [Window] Top, Left, Width and Height say, or at the
// design placement when `reset`, fitted to the screens' available areas.
// Once the window manager has put its frame around the shown window, the
// placement is checked again with the real frame. On Wayland, where a
// program cannot place its window, only the size is applied.
void RestoreWindowPlacement(QWidget& window, const settings::IniDocument& ini, bool reset);

// Writes the placement the window has now. On Wayland only the size: the
// stored Top and Left stay as they were read.
void SaveWindowPlacement(const QWidget& window, settings::IniDocument& ini);

// Whether windows are on a Wayland compositor, which keeps positions to itself.
bool OnWayland();

} // namespace pelorin::ui
