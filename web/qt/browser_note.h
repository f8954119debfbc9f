#pragma once

#include <QWidget>

class QLabel;

namespace pelorin::browser {

// A short note of the program's own that covers the browser area, for what
// the page itself cannot say: a load that failed, a missing setting. It is
// not modal and never takes the focus.
class BrowserNote : public QWidget {
    Q_OBJECT
public:
    // Lies over `view` and follows its size.
    explicit BrowserNote(QWidget* view);

    void Show(const QString& title, const QString& body);
    void Clear();
    bool Showing() const { return !isHidden(); }
    // Title and body, one line apart; empty when no note shows.
    QString Text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* title_ = nullptr;
    QLabel* body_ = nullptr;
};

} // namespace pelorin::browser
