#pragma once

#include <functional>

class QPushButton;

namespace pelorin::ui {

class TForm1;

// The "リグ(&R)" button in the free space of Panel1's third row. Alt+R
// presses it from anywhere in the window without moving the focus; its
// context menu (right click or the Menu key) opens the rig settings.
QPushButton* AddRigButton(TForm1& form1, std::function<void()> press);

} // namespace pelorin::ui
