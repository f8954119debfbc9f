#pragma once

#include <QScrollArea>

namespace pelorin::ui {

// Holds a panel of fixed height whose controls sit at fixed places. Narrower
// than the panel's controls, it scrolls sideways, and whichever control takes
// the focus is scrolled into view, so none is ever out of reach.
class SideScrollArea : public QScrollArea {
public:
    // `panelWidth`: the width the panel was laid out for.
    SideScrollArea(QWidget* panel, int panelWidth, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FitHeight();
    void ShowWhole(QWidget* focused);

    int panelWidth_;
};

} // namespace pelorin::ui
