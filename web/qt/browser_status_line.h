#pragma once

#include <QWidget>

class QLabel;

namespace pelorin::browser {

class PostingBrowser;

// A thin line below the browser: a one-line note about the page shown on
// the left (cleared with the next navigation), the service in use on the
// right, always visible. Read-only; it never takes the focus.
class BrowserStatusLine : public QWidget {
    Q_OBJECT
public:
    explicit BrowserStatusLine(QWidget* parent = nullptr);

    // Shows the HTTP error notes of `browser` until its next navigation.
    void Follow(PostingBrowser* browser);
    // The service's base address, as the program uses it.
    void SetServiceBase(const QString& base);

    QString PageNote() const;
    QString ServiceText() const;

private:
    QLabel* pageNote_ = nullptr;
    QLabel* service_ = nullptr;
};

} // namespace pelorin::browser
