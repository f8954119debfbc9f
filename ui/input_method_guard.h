#pragma once

#include <QString>

class QWidget;

namespace pelorin::ui {

// Keys reach `field` as typed, whatever state the input method is in: for
// the fields that hold ASCII (callsign, frequency, password). An editable
// combo box and its line edit both drop the input method.
void TakeNoInputMethod(QWidget* field);

// An Enter action checks `field` and moves the focus on. Qt's ibus plugin
// then commits, into the field it leaves, a composition that the input
// method had abandoned (emptied with BackSpace or cancelled with Escape,
// but only hidden). Such a commit is dropped, so that the field keeps the
// text that was checked.
void DropCommitsDuringEnter(QWidget* field);

// Full-width forms of ASCII characters in `text` as ASCII.
QString AsciiFromFullWidth(QString text);

} // namespace pelorin::ui
