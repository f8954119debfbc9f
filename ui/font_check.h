#pragma once

#include <string>

namespace pelorin::ui {

// Whether an installed font covers Japanese; needs the application object.
bool HaveJapaneseFont();

// The line for stderr when no font covers Japanese (every label would be
// empty boxes), naming the package to install; empty when one does.
std::string JapaneseFontWarning();

} // namespace pelorin::ui
