#pragma once

#include <QString>

class QWidget;

namespace pelorin::ui {

// Keys reach `field` as typed, whatever state the input method is in: for
// the fields that hold ASCII (callsign, frequency, password). An editable
// combo box and its line edit both drop the input method.
void TakeNoInputMethod(QWidget* field);

// When the focus leaves `field` (an Enter action, Tab, a click), Qt's ibus
// plugin commits into it a composition that the input method had abandoned
// (emptied with BackSpace or cancelled with Escape, but only hidden). Such a
// commit is dropped, so that the field keeps the text the user saw, and the
// text an Enter action checked.
void DropStaleCommits(QWidget* field);

// Full-width forms of ASCII characters in `text` as ASCII.
QString AsciiFromFullWidth(QString text);

} // namespace pelorin::ui
