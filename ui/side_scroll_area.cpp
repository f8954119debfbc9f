#include "ui/side_scroll_area.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>

namespace pelorin::ui {

SideScrollArea::SideScrollArea(QWidget* panel, int panelWidth, QWidget* parent)
    : QScrollArea(parent), panelWidth_(panelWidth) {
    setObjectName(panel->objectName() + QStringLiteral("Scroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(panel);
    FitHeight();
    // Tab moves are scrolled into view by the area itself; moves made by the
    // program (Enter, the Hamlog pick) are not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now, 0, 0);
    });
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
