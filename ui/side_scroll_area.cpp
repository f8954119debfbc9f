#include "ui/side_scroll_area.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>

namespace pelorin::ui {

SideScrollArea::SideScrollArea(QWidget* panel, int panelWidth, QWidget* parent)
    : QScrollArea(parent), panelWidth_(panelWidth) {
    setObjectName(panel->objectName() + QStringLiteral("Scroll"));
    setFrameShape(QFrame::NoFrame);
    // Never a stop of its own: a click on a button that takes no click focus
    // (the rig button) must leave the focus in the user's field, and Tab
    // goes from control to control.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(panel);
    FitHeight();
    // Also for focus moves made by the program (Enter, the Hamlog pick). The
    // area's own scrolling on Tab shows only a field's text cursor.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget() && widget()->isAncestorOf(now))
            ShowWhole(now);
    });
}

void SideScrollArea::ShowWhole(QWidget* focused) {
    // The panel's own control, not the line edit inside a combo box.
    QWidget* control = focused;
    while (control->parentWidget() != widget())
        control = control->parentWidget();
    const QRect r = control->geometry();
    QScrollBar* bar = horizontalScrollBar();
    int value = bar->value();
    if (r.right() + 1 > value + viewport()->width())
        value = r.right() + 1 - viewport()->width();
    value = std::min(value, r.left()); // a control wider than the view: its start
    bar->setValue(value);
}

void SideScrollArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    FitHeight();
}

void SideScrollArea::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    FitHeight();
}

void SideScrollArea::FitHeight() {
    QWidget* panel = widget();
    // Controls added later count too: the panel is as wide as they need.
    const int needed = std::max(panelWidth_, panel->childrenRect().right() + 1);
    if (panel->minimumWidth() != needed)
        panel->setMinimumWidth(needed);
    const bool scrolls = width() < needed;
    const int height =
        panel->minimumHeight() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
    if (this->height() != height || minimumHeight() != height)
        setFixedHeight(height);
}

} // namespace pelorin::ui
